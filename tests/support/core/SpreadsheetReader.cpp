/*
 * Reads a written spreadsheet back by starting node with an inline script that loads the xlsx
 * package, then parses the JSON the script prints into a Spreadsheet. When node or the package
 * folder is absent, only readerMissing is set and no process starts. A failing script or output
 * that is not a JSON object leaves ok false and logs the script's error output.
 */
#include "SpreadsheetReader.h"

#include "CoreTestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QtDebug>

namespace qvx::test {

namespace {

// A non-empty QUORVEX_NODE_MODULES wins; otherwise the node_modules folder beside the local
// fixtures, with the ".." resolved by cleanPath.
QString nodeModules() {
    const QString env = qEnvironmentVariable("QUORVEX_NODE_MODULES");
    if (!env.isEmpty()) return env;
    return QDir::cleanPath(localFixture(QStringLiteral("../node/node_modules")));
}

} // namespace

Spreadsheet readSpreadsheet(const QString& path, int sheet) {
    Spreadsheet result;
    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    if (node.isEmpty() || !QFileInfo::exists(nodeModules() + QStringLiteral("/xlsx"))) {
        result.readerMissing = true;
        return result;
    }
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // NODE_PATH lets require('xlsx') in a script passed with -e find the package outside any
    // project folder.
    env.insert(QStringLiteral("NODE_PATH"), nodeModules());
    p.setProcessEnvironment(env);
    // The script takes the file as argv[1] and the zero-based sheet index as argv[2]. It also
    // opens the file as a container and takes the raw XML of sheet index+1 (sheet 0 gives
    // sheet1.xml), cut to 4000 characters; sheetXml stays empty when no such entry exists or
    // reading fails. Rows are arrays of raw values, with null for empty cells.
    const QString script = QStringLiteral(
        "const X=require('xlsx');const wb=X.readFile(process.argv[1],{cellStyles:true});"
        "const ws=wb.Sheets[wb.SheetNames[+process.argv[2]]];"
        "let xml='';try{const z=X.CFB.read(require('fs').readFileSync(process.argv[1]),{type:'buffer'});"
        "const i=z.FullPaths.findIndex(p=>p.endsWith('/xl/worksheets/sheet'+(+process.argv[2]+1)+'.xml'));"
        "if(i>=0)xml=Buffer.from(z.FileIndex[i].content).toString().slice(0,4000);}"
        "catch(e){console.error(e)}"
        "console.log(JSON.stringify({sheets:wb.SheetNames.length,sheetXml:xml,"
        "autofilter:(ws['!autofilter']||{}).ref||'',"
        "rows:X.utils.sheet_to_json(ws,{header:1,raw:true,defval:null})}));");
    p.start(node, {QStringLiteral("-e"), script, path, QString::number(sheet)});
    // The wait's result is not checked here: the exit code and the parsed output decide below.
    p.waitForFinished(300000);
    const QJsonDocument doc = QJsonDocument::fromJson(p.readAllStandardOutput());
    if (p.exitCode() != 0 || !doc.isObject()) {
        qWarning() << p.readAllStandardError();
        return result;
    }
    result.ok = true;
    result.sheets = doc.object().value(QStringLiteral("sheets")).toInt();
    result.rows = doc.object().value(QStringLiteral("rows")).toArray();
    result.extra.insert(QStringLiteral("autofilter"), doc.object().value(QStringLiteral("autofilter")));
    result.extra.insert(QStringLiteral("sheetXml"), doc.object().value(QStringLiteral("sheetXml")));
    return result;
}

} // namespace qvx::test

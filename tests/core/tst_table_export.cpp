#include "TestSupport.h"

#include "core/table/TableExport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QtTest>

using namespace qvx;

namespace {

// A small table with the characters every format must escape.
class SampleTable : public ExportTable {
public:
    int rows = 3;
    int rowCount() const override { return rows; }
    int columnCount() const override { return 3; }
    QString title(int c) const override {
        return QStringList{QStringLiteral("Name"), QStringLiteral("Profit"), QStringLiteral("Note")}[c];
    }
    QString text(int r, int c) const override {
        if (c == 1) return QString::number(r * 1.5 - 1);
        if (c == 0)
            return QStringList{QStringLiteral("say \"hi\"; ok"), QStringLiteral("<b>&</b>"),
                               QStringLiteral("Тест {x}\\y")}[r % 3];
        return r == 0 ? QStringLiteral("a\tb\r\nc") : QString();
    }
    bool number(int r, int c, double& v) const override {
        if (c != 1) return false;
        v = r * 1.5 - 1;
        return true;
    }
};

QByteArray exported(ExportFormat format, const ExportTable& t) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QString error;
    if (!writeExport(format, t, buffer, &error)) qWarning() << error;
    return buffer.data();
}

QString nodeModules() {
    const QString env = qEnvironmentVariable("QUORVEX_NODE_MODULES");
    if (!env.isEmpty()) return env;
    return QDir::cleanPath(test::localFixture(QStringLiteral("../node/node_modules")));
}

} // namespace

class TableExportTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    // Reads an .xls file with the npm package xlsx; the rows as JSON arrays.
    QJsonArray readXls(const QString& path, int sheet = 0) {
        const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
        if (node.isEmpty() || !QFileInfo::exists(nodeModules() + QStringLiteral("/xlsx")))
            return QJsonArray{QStringLiteral("SKIP")};
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("NODE_PATH"), nodeModules());
        p.setProcessEnvironment(env);
        const QString script =
            QStringLiteral("const X=require('xlsx');const wb=X.readFile(process.argv[1]);"
                           "const ws=wb.Sheets[wb.SheetNames[+process.argv[2]]];"
                           "console.log(JSON.stringify({sheets:wb.SheetNames.length,"
                           "rows:X.utils.sheet_to_json(ws,{header:1,raw:true,defval:null})}));");
        p.start(node, {QStringLiteral("-e"), script, path, QString::number(sheet)});
        p.waitForFinished(60000);
        const QJsonDocument doc = QJsonDocument::fromJson(p.readAllStandardOutput());
        if (p.exitCode() != 0 || !doc.isObject()) {
            qWarning() << p.readAllStandardError();
            return {};
        }
        QJsonArray out = doc.object().value(QStringLiteral("rows")).toArray();
        out.prepend(doc.object().value(QStringLiteral("sheets")));
        return out;
    }

private slots:
    void csvQuotesEverythingInWindows1251() {
        SampleTable t;
        const QByteArray bytes = exported(ExportFormat::Csv, t);
        const QString text = QStringDecoder("windows-1251").decode(bytes);
        const QStringList lines = text.split(QStringLiteral("\r\n"));
        QCOMPARE(lines[0], QStringLiteral("\"Name\";\"Profit\";\"Note\""));
        QCOMPARE(lines[1].left(26), QStringLiteral("\"say \"\"hi\"\"; ok\";\"-1\";\"a\tb"));
        QVERIFY(text.contains(QStringLiteral("\"Тест {x}\\y\";\"2\";\"\"")));
        QVERIFY(bytes.contains("\xD2\xE5\xF1\xF2")); // "Тест" in windows-1251
    }

    void textIsTabSeparatedWithCrLf() {
        SampleTable t;
        const QString text = QStringDecoder("windows-1251").decode(exported(ExportFormat::Text, t));
        const QStringList lines = text.split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 5); // title, three rows, empty after the last CR LF
        QCOMPARE(lines[0], QStringLiteral("Name\tProfit\tNote"));
        QCOMPARE(
            lines[1].split(QLatin1Char('\t')),
            (QStringList{QStringLiteral("say \"hi\"; ok"), QStringLiteral("-1"), QStringLiteral("a b  c")}));
        QCOMPARE(lines[2], QStringLiteral("<b>&</b>\t0.5\t"));
    }

    void htmlAndRtfEscape() {
        SampleTable t;
        const QString html = QString::fromUtf8(exported(ExportFormat::Html, t));
        QVERIFY(html.contains(QStringLiteral("<th>Name</th><th>Profit</th><th>Note</th>")));
        QVERIFY(html.contains(QStringLiteral("<td>&lt;b&gt;&amp;&lt;/b&gt;</td>")));
        QVERIFY(html.contains(QStringLiteral("say &quot;hi&quot;; ok")));
        QVERIFY(!html.contains(QStringLiteral("<b>&</b>")));
        QCOMPARE(html.count(QStringLiteral("<table")), 1);

        const QByteArray rtf = exported(ExportFormat::Rtf, t);
        QVERIFY(rtf.startsWith("{\\rtf1"));
        QVERIFY(rtf.contains("\\{x\\}\\\\y"));
        QVERIFY(rtf.contains("\\u1058?")); // Т
        QVERIFY(rtf.contains("a\\tab b\\line c"));
        QCOMPARE(rtf.count("\\row"), 4);
        // Braces balance, so the document is well formed.
        int depth = 0;
        for (int i = 0; i < rtf.size(); ++i) {
            if (rtf[i] == '\\')
                ++i;
            else if (rtf[i] == '{')
                ++depth;
            else if (rtf[i] == '}')
                --depth;
            QVERIFY(depth >= 0);
        }
        QCOMPARE(depth, 0);
    }

    void xlsReadBackBySpreadsheetReader_data() {
        QTest::addColumn<int>("rows");
        QTest::newRow("small (mini stream)") << 3;
        QTest::newRow("large, two sheets") << 70000;
    }
    void xlsReadBackBySpreadsheetReader() {
        QFETCH(int, rows);
        SampleTable t;
        t.rows = rows;
        const QString path = m_dir.filePath(QStringLiteral("t%1.xls").arg(rows));
        QString error;
        QVERIFY2(exportToFile(ExportFormat::Xls, t, path, &error), qPrintable(error));
        const QJsonArray sheet = readXls(path);
        if (sheet == QJsonArray{QStringLiteral("SKIP")})
            QSKIP("node or the npm package xlsx is missing (npm install --prefix tests/node xlsx)");
        QVERIFY(!sheet.isEmpty());
        QCOMPARE(sheet[0].toInt(), rows > 65535 ? 2 : 1);
        QCOMPARE(sheet[1].toArray(),
                 (QJsonArray{QStringLiteral("Name"), QStringLiteral("Profit"), QStringLiteral("Note")}));
        const QJsonArray first = sheet[2].toArray();
        QCOMPARE(first[0].toString(), QStringLiteral("say \"hi\"; ok"));
        QVERIFY(first[1].isDouble()); // numbers stay numbers
        QCOMPARE(first[1].toDouble(), -1.0);
        QCOMPARE(first[2].toString(), QStringLiteral("a\tb\r\nc"));
        QCOMPARE(sheet[4].toArray()[0].toString(), QStringLiteral("Тест {x}\\y"));
        if (rows > 65535) {
            QCOMPARE(sheet.size(), 1 + 65536);
            const QJsonArray second = readXls(path, 1);
            QCOMPARE(second.size(), 1 + 1 + rows - 65535);
            QCOMPARE(second.last().toArray()[1].toDouble(), (rows - 1) * 1.5 - 1);
        }
    }

    void failedExportLeavesNoFile() {
        SampleTable t;
        const QString path = m_dir.filePath(QStringLiteral("missing-folder/out.csv"));
        QString error;
        QVERIFY(!exportToFile(ExportFormat::Csv, t, path, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!QFileInfo::exists(path));
    }
};

QTEST_GUILESS_MAIN(TableExportTest)
#include "tst_table_export.moc"

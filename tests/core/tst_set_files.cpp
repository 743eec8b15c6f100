/*
 * Checks the set-file helpers against fixed inputs. It covers turning settings text into file
 * bytes, merging several settings records into one comparison text, deriving column filters from a
 * record's settings, and building data file names and extensions.
 */
#include "CoreTestSupport.h"

#include "core/table/ExportNames.h"
#include "core/table/SetFiles.h"

#include <QtTest>

using namespace qvx;

class SetFilesTest : public QObject {
    Q_OBJECT

private slots:
    // Each \n becomes \r\n and the rest is compared byte for byte with the expected encoding. An
    // empty string gives no bytes at all.
    void setFileIsLinesWithCrLfIn1251() {
        QCOMPARE(setFileBytes(QStringLiteral("Lots=0.1\nComment=Привет\n")),
                 QByteArray("Lots=0.1\r\nComment=\xcf\xf0\xe8\xe2\xe5\xf2\r\n"));
        QCOMPARE(setFileBytes(QString()), QByteArray());
    }

    void comparison_data() {
        QTest::addColumn<QStringList>("settings");
        QTest::addColumn<QString>("expected");
        // Only the first '=' splits name from value, so b keeps x=y. Distinct values of one name
        // join with ';' in the order first seen, so 0.1, 0.2, 0.1 gives 0.1;0.2.
        QTest::newRow("one record unchanged") << QStringList{"a=1\nb=x=y\n"} << "a=1\nb=x=y";
        QTest::newRow("one input differs")
            << QStringList{"Lots=0.1\nSL=50\n", "Lots=0.2\nSL=50\n", "Lots=0.1\nSL=50\n"}
            << "Lots=0.1;0.2\nSL=50";
        QTest::newRow("names in order of first appearance")
            << QStringList{"a=1\n", "b=2\na=3\n"} << "a=1;3\nb=2";
    }

    void comparison() {
        QFETCH(QStringList, settings);
        QFETCH(QString, expected);
        QCOMPARE(comparisonText(settings), expected);
    }

    void groupingFilters() {
        const QStringList fields = {"id",      "Var_Lots",  "Var_Stop_Loss", "Var_Comment",
                                    "Var_Big", "Var_Comma", "Var_Sentinel",  "Var_Q"};
        // Only numeric values become filters, and a space in a name maps to '_' after the Var_
        // prefix. Text, a comma decimal, the Sentinel value, a name without a field and a field
        // without a setting give none.
        const QString settings = QStringLiteral(
            "Lots=0.1\nStop Loss=50\nComment=hello\nBig=1.5e3\nComma=1,5\nSentinel=-1234567890\nMissing=3\n");
        const auto filters = settingsMatchFilter(settings, fields);
        QCOMPARE(filters, (QList<QPair<QString, QString>>{
                              {"Var_Lots", "='0.1'"}, {"Var_Stop_Loss", "='50'"}, {"Var_Big", "='1.5e3'"}}));
        QVERIFY(settingsMatchFilter(QStringLiteral("Comment=text only\n"), fields).isEmpty());
    }

    void names() {
        QCOMPARE(GetDataFileName(QDateTime(QDate(2014, 3, 5), QTime(9, 7, 2))),
                 QStringLiteral("05.03.2014_09-07-02"));
        // Parts join with '_', a '/' inside a part becomes '_', and the two dates join with '-'.
        QCOMPARE(recordFileStem("7", "My/EA", "EURUSD", "H1", "Every tick", "2024-01-02", "2024-03-04"),
                 QStringLiteral("7_My_EA_EURUSD_H1_Every tick_2024-01-02-2024-03-04"));
        QCOMPARE(withExtension("/a/x.txt", ".set"), QStringLiteral("/a/x.set"));
        QCOMPARE(withExtension("/a/x", ".set"), QStringLiteral("/a/x.set"));
        // An existing suffix is replaced whatever its case, and a dot in a directory name is not
        // taken as one.
        QCOMPARE(withExtension("/a/x.SET", ".set"), QStringLiteral("/a/x.set"));
        QCOMPARE(withExtension("/a.b/x", ".set"), QStringLiteral("/a.b/x.set"));
    }
};

QTEST_GUILESS_MAIN(SetFilesTest)
#include "tst_set_files.moc"

/*
 * Exercises the SQLite-backed settings store: ini and lng tables of section, key and value, typed
 * readers and writers, batched writes, and the handling of a missing, foreign or locked file. init
 * gives each test function a freshly created database, and rowCount reads it through a separate
 * connection. test::DbErrorRecorder collects the errors reported while it is alive, so tests can
 * check how many failures were reported and what they said.
 */
#include "CoreTestSupport.h"

#include "core/app/Startup.h"
#include "core/db/SqlQuote.h"
#include "core/db/Sqlite.h"
#include "core/settings/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using namespace qvx;

class SettingsStoreTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // Database path for the current test function, set by init.
    QString m_file;

    // The table name is pasted straight into the SQL, so pass only the fixed table names used in
    // these tests.
    int rowCount(const QString& table) {
        SqliteDb db(m_file);
        auto st = db.prepare(QStringLiteral("select count(*) from ") + table);
        st.step();
        return int(st.int64(0));
    }

private slots:
    void init() {
        // init also runs before every data row, so removing the file gives each typedValues row a
        // new database under the same name.
        m_file = m_dir.filePath(QStringLiteral("settings-%1").arg(QTest::currentTestFunction()));
        QFile::remove(m_file);
        QVERIFY(CreateSettingsTables(m_file));
    }

    void quoting() {
        QCOMPARE(quoteLiteral(QStringLiteral("it's")), QStringLiteral("'it''s'"));
        QCOMPARE(quoteLiteral(QString()), QStringLiteral("''"));
        QCOMPARE(quoteIdent(QStringLiteral("a\"b")), QStringLiteral("\"a\"\"b\""));
    }

    // A second write to the same section and key replaces the value instead of adding a row.
    void writeInsertsThenUpdatesOneRow() {
        WriteIniString(m_file, QStringLiteral("Main"), QStringLiteral("Key"), QStringLiteral("first"));
        WriteIniString(m_file, QStringLiteral("Main"), QStringLiteral("Key"), QStringLiteral("second"));
        QCOMPARE(rowCount(QStringLiteral("ini")), 1);
        QCOMPARE(ReadIniString(m_file, QStringLiteral("Main"), QStringLiteral("Key"), QStringLiteral("d")),
                 QStringLiteral("second"));
        // ini and lng are separate tables.
        QCOMPARE(ReadLng(m_file, QStringLiteral("Main"), QStringLiteral("Key"), QStringLiteral("d")),
                 QStringLiteral("d"));
    }

    // Quotes, a comment marker and semicolons in section, key and value must come back unchanged
    // from both the ini and the lng table.
    void quotesAndUnicodeRoundTrip() {
        const QString value = QStringLiteral("O'Brien's \"x\" ' -- Тест; drop table ini;");
        WriteIniString(m_file, QStringLiteral("Se'c"), QStringLiteral("K'ey"), value);
        WriteLng(m_file, QStringLiteral("russian"), QStringLiteral("k'"), value);
        QCOMPARE(ReadIniString(m_file, QStringLiteral("Se'c"), QStringLiteral("K'ey")), value);
        QCOMPARE(ReadLng(m_file, QStringLiteral("russian"), QStringLiteral("k'")), value);
    }

    // Integer reads fall back to the default 7 for any non-numeric text. Bool reads accept the
    // words true and false in any case, treat nonzero numbers as true and otherwise return the
    // default.
    void typedValues_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("asInt");
        QTest::addColumn<bool>("asBool");
        QTest::newRow("one") << "1" << 1 << true;
        QTest::newRow("zero") << "0" << 0 << false;
        QTest::newRow("negative") << "-42" << -42 << true;
        QTest::newRow("word true") << "TRUE" << 7 << true;
        QTest::newRow("word false") << "false" << 7 << false;
        QTest::newRow("garbage gives defaults") << "abc" << 7 << true;
        QTest::newRow("empty gives defaults") << "" << 7 << true;
    }

    void typedValues() {
        QFETCH(QString, stored);
        QFETCH(int, asInt);
        QFETCH(bool, asBool);
        WriteIniString(m_file, QStringLiteral("T"), QStringLiteral("v"), stored);
        QCOMPARE(ReadIniInteger(m_file, QStringLiteral("T"), QStringLiteral("v"), 7), asInt);
        QCOMPARE(ReadIniBool(m_file, QStringLiteral("T"), QStringLiteral("v"), true), asBool);
    }

    // Bools are stored as 1, integers in decimal, and a date-time at midnight as its date alone,
    // and all of them read back equal to what was written. A missing key returns whichever default
    // is passed.
    void typedWritesAndDefaults() {
        WriteIniBool(m_file, QStringLiteral("T"), QStringLiteral("b"), true);
        QCOMPARE(ReadIniString(m_file, QStringLiteral("T"), QStringLiteral("b")), QStringLiteral("1"));
        WriteIniInteger(m_file, QStringLiteral("T"), QStringLiteral("i"), -5);
        QCOMPARE(ReadIniString(m_file, QStringLiteral("T"), QStringLiteral("i")), QStringLiteral("-5"));
        QCOMPARE(ReadIniBool(m_file, QStringLiteral("T"), QStringLiteral("missing"), true), true);
        QCOMPARE(ReadIniBool(m_file, QStringLiteral("T"), QStringLiteral("missing"), false), false);

        const QDateTime noon(QDate(2024, 2, 29), QTime(12, 30, 5));
        const QDateTime midnight(QDate(2024, 3, 1), QTime(0, 0));
        WriteIniDateTime(m_file, QStringLiteral("T"), QStringLiteral("d1"), noon);
        WriteIniDateTime(m_file, QStringLiteral("T"), QStringLiteral("d2"), midnight);
        QCOMPARE(ReadIniDateTime(m_file, QStringLiteral("T"), QStringLiteral("d1"), {}), noon);
        QCOMPARE(ReadIniDateTime(m_file, QStringLiteral("T"), QStringLiteral("d2"), {}), midnight);
        QCOMPARE(ReadIniString(m_file, QStringLiteral("T"), QStringLiteral("d2")),
                 QStringLiteral("2024-03-01"));
    }

    // A path whose directory does not exist must stay absent. Writes and the batch commit create
    // nothing, commit still reports success, the read returns the default, and no error is
    // recorded.
    void missingFileTouchesNothing() {
        const QString missing = m_dir.filePath(QStringLiteral("no/such/settings"));
        test::DbErrorRecorder errors;
        WriteIniString(missing, QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"));
        WriteLng(missing, QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"));
        SettingsBatch batch(missing, QStringLiteral("ini"));
        batch.write(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"));
        QVERIFY(batch.commit());
        QCOMPARE(ReadIniString(missing, QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("def")),
                 QStringLiteral("def"));
        QVERIFY(!QFileInfo::exists(missing));
        QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("no"))));
        QVERIFY(errors.errors.isEmpty());
    }

    // For a file that is not SQLite, the write and the read each record one error. The read yields
    // the default, and the file's bytes are left exactly as they were.
    void notADatabaseIsReportedAndKept() {
        const QString junk = m_dir.filePath(QStringLiteral("junk"));
        QFile f(junk);
        QVERIFY(f.open(QIODevice::WriteOnly));
        const QByteArray bytes = QByteArray("this is not a database at all, just text").repeated(200);
        f.write(bytes);
        f.close();
        test::DbErrorRecorder errors;
        WriteIniString(junk, QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"));
        QCOMPARE(ReadIniInteger(junk, QStringLiteral("a"), QStringLiteral("b"), 3), 3);
        QCOMPARE(errors.errors.size(), 2);
        QVERIFY(errors.errors.first().contains(QStringLiteral("not a database")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), bytes);
    }

    // All 101 writes go into one batch. The repeated key 5 keeps the later value, leaving 100
    // rows, and ReadSection returns every pair of the section with key 0 first.
    void batchIsOneTransaction() {
        SettingsBatch batch(m_file, QStringLiteral("lng"));
        for (int i = 0; i < 100; ++i)
            batch.write(QStringLiteral("english"), QString::number(i), QString::number(i));
        batch.write(QStringLiteral("english"), QStringLiteral("5"), QStringLiteral("five"));
        QVERIFY(batch.commit());
        QCOMPARE(rowCount(QStringLiteral("lng")), 100);
        QCOMPARE(ReadLng(m_file, QStringLiteral("english"), QStringLiteral("5")), QStringLiteral("five"));
        const auto section = ReadSection(m_file, QStringLiteral("lng"), QStringLiteral("english"));
        QCOMPARE(section.size(), 100);
        QCOMPARE(section.first().first, QStringLiteral("0"));
    }

    // Another connection holds an exclusive lock, so the write fails with one recorded error.
    // After the rollback the old value is still there.
    void lockedDatabaseFailsCleanly() {
        WriteIniString(m_file, QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("old"));
        SqliteDb holder(m_file);
        holder.exec(QStringLiteral("BEGIN EXCLUSIVE"));
        test::DbErrorRecorder errors;
        WriteIniString(m_file, QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("new"));
        QCOMPARE(errors.errors.size(), 1);
        holder.exec(QStringLiteral("ROLLBACK"));
        QCOMPARE(ReadIniString(m_file, QStringLiteral("a"), QStringLiteral("b")), QStringLiteral("old"));
    }
};

QTEST_GUILESS_MAIN(SettingsStoreTest)
#include "tst_settings_store.moc"

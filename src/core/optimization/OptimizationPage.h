#pragma once
// Reads the terminal's saved optimization report page ("Optimization Report", saved from the
// Optimization Results tab): the run's fields from its head, then its passes one table row at a
// time, so that a page of any length is never held in memory whole.

#include "core/optimization/OptimizationImport.h"

#include <QFile>
#include <QStringDecoder>

#include <memory>

namespace qvx {

class ReportParser;

// The run as the page's head gives it, each field treated as on a single-test page.
struct OptimizationPageRun {
    QString name;
    QString server;
    QString symbol;
    QString period;   // timeframe code ("D1", "M5")
    QString dateFrom; // yyyy-MM-dd, empty when the page gives none
    QString dateTo;
    QString model; // "Every tick", ...
    QString deposit;
    QString spread;
    QString chartSource; // the src of the graph picture beside the head, as written
};

class OptimizationPageReader {
public:
    OptimizationPageReader();
    ~OptimizationPageReader();
    OptimizationPageReader(const OptimizationPageReader&) = delete;
    OptimizationPageReader& operator=(const OptimizationPageReader&) = delete;

    // Reads the head of `path`. False, with problem(), when the file cannot be read or is not an
    // optimization report page.
    bool open(const QString& path, const ReportParser& parser);
    // Reads the head from bytes already in memory (the whole page).
    bool openBytes(const QByteArray& page, const ReportParser& parser);

    const OptimizationPageRun& run() const { return m_run; }
    const QByteArray& encoding() const { return m_encoding; }
    const QString& problem() const { return m_problem; }

    // The next pass of the table, its inputs cleaned as pasted ones. False at the end of the page
    // or when the file cannot be read further (problem() then says so). Rows that cannot be a
    // whole pass are left out and named in rowProblems().
    bool next(OptimizationLine& pass);
    // The table ended ("</table>") or the page ended after its last whole row.
    bool complete() const { return m_tableEnded; }
    // One line per row left out ("row 7: 3 cells, a pass has 7"); at most a few dozen are kept,
    // rowProblemCount() counts them all.
    const QStringList& rowProblems() const { return m_rowProblems; }
    int rowProblemCount() const { return m_rowProblemCount; }
    int rowsRead() const { return m_rows; }
    // How much of the page has been read, 0..100.
    int percent() const;

private:
    bool readHead(const QByteArray& headBytes, const ReportParser& parser);
    bool fillBuffer(); // false at the end of the input
    void noteRow(const QString& problem);
    bool takePass(QStringView row, OptimizationLine& pass);

    std::unique_ptr<QFile> m_file;
    QByteArray m_memory; // the page when opened from bytes
    qint64 m_memoryAt = 0;
    qint64 m_size = 0;
    qint64 m_read = 0;
    QStringDecoder m_decoder;
    QString m_buffer; // decoded text not yet taken into rows
    qsizetype m_at = 0;
    bool m_inputEnded = false;
    bool m_tableEnded = false;
    bool m_started = false; // the passes table has begun
    OptimizationPageRun m_run;
    QByteArray m_encoding;
    QString m_problem;
    QStringList m_rowProblems;
    int m_rowProblemCount = 0;
    int m_rows = 0;
};

} // namespace qvx

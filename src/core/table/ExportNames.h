#pragma once
// Names the browser windows give the files they write without asking.

#include <QDateTime>
#include <QString>

namespace qvx {

// The export stamp: dd.MM.yyyy_hh-mm-ss of `when` (05.03.2014_09-07-02).
QString GetDataFileName(const QDateTime& when = QDateTime::currentDateTime());

// The record file stem: id_Name_Symbol_Period_Model_DateFrom-DateTo from the texts as shown,
// safe as a file name.
QString recordFileStem(const QString& id, const QString& name, const QString& symbol, const QString& period,
                       const QString& model, const QString& dateFrom, const QString& dateTo);

// A chosen file name with the wanted extension (".set"): an other extension (compared exactly)
// is replaced, a name without one gets it appended.
QString withExtension(const QString& path, const QString& extension);

} // namespace qvx

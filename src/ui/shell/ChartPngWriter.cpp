// The chart verb's drawing: the same painter as the panel, the texts of the window's pack, and the
// PNG written whole (a temporary file renamed into place).

#include "ui/shell/ChartPngWriter.h"

#include "core/app/ChartVerb.h"
#include "core/i18n/LangTable.h"
#include "core/table/SetFiles.h"
#include "ui/chart/ChartPainter.h"
#include "ui/optimization/OptimizationTexts.h"
#include "ui/reports/ReportsTexts.h"

#include <QBuffer>

namespace qvx {

void installChartPngWriter() {
    setChartPngWriter([](const ChartData& data, const QString& section, const QSize& size,
                         const QString& file) {
        const LangTable table = section == QLatin1String("Reports") ? reportsTexts() : optimizationTexts();
        const LangPack pack = LangPack::current();
        auto text = [&](const char* key) {
            return pack.text(table, (section + QLatin1Char('.') + QLatin1String(key)).toLatin1().constData());
        };
        ChartTexts texts;
        texts.empty = text("ChartEmpty");
        texts.count = text("ChartCountTitle");
        texts.max = text("ChartMax");
        texts.mean = text("ChartMean");
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        return chartImage(size, data, texts).save(&buffer, "PNG") && writeFileWhole(file, bytes);
    });
}

} // namespace qvx

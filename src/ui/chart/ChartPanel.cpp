/*
 * Shows a chart of the grid's records with controls for kind, columns, cell figure and bins.
 * ChartCanvas keeps a drawn image, redraws it only when the data or size changes, paints
 * highlights over it on every paint, and turns clicks and hovering into signals. ChartPanel keeps
 * one ChartRequest per kind and the built ChartData, whose address the canvas holds. A control
 * change runs controlsToRequest, storeChoices and scheduleRebuild, and rebuild then runs
 * buildChart, setChart and refreshHighlight. m_filling stops the panel's own filling of the boxes
 * from being read as user choices.
 */
#include "ui/chart/ChartPanel.h"

#include "ui/chart/ChartControls.h"
#include "ui/chart/ChartSettings.h"
#include "ui/grid/DataGrid.h"

#include <QBuffer>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QToolTip>
#include <QVBoxLayout>

namespace qvx {

namespace {

// The pixel distance within which a click hits a scatter point.
constexpr double kHitRadius = 6;

QLabel* addLabel(QHBoxLayout* row, const char* name, const QString& text) {
    auto* l = new QLabel(text);
    l->setObjectName(QLatin1String(name));
    row->addWidget(l);
    return l;
}

QComboBox* addBox(QHBoxLayout* row, const char* name, int minWidth) {
    auto* b = new QComboBox;
    b->setObjectName(QLatin1String(name));
    b->setMinimumWidth(minWidth);
    b->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    row->addWidget(b);
    return b;
}

} // namespace

// --- Canvas --------------------------------------------------------------------------------------

ChartCanvas::ChartCanvas(QWidget* parent)
    : QWidget(parent) {
    // Mouse tracking delivers moves with no button held, which the map's hover tips need.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumHeight(120);
}

void ChartCanvas::setChart(const ChartData* data, const ChartTexts& texts) {
    m_data = data;
    m_texts = texts;
    // Marking the image stale forces a redraw even when the size has not changed.
    m_stale = true;
    update();
}

void ChartCanvas::setHighlight(ChartHighlight highlight) {
    m_highlight = std::move(highlight);
    // Only a repaint follows; the cached chart image is reused.
    update();
}

QImage ChartCanvas::picture(QSize size) const {
    if (!m_data) return {};
    // An empty size means the canvas's own size. The picture is drawn fresh and leaves the cache
    // alone.
    return chartImage(size.isEmpty() ? this->size() : size, *m_data, m_texts, m_highlight);
}

void ChartCanvas::ensureDrawn() const {
    // Draws only when there is data and a real size, and the cache is stale or sized differently,
    // so a resize redraws.
    if (!m_data || width() <= 0 || height() <= 0 || (!m_stale && m_image.size() == size())) return;
    // Drawn at the logical size: labels and dots keep their size on any screen.
    m_image = QImage(size(), QImage::Format_RGB32);
    m_frame = drawChart(m_image, *m_data, m_texts);
    m_stale = false;
}

const ChartFrame& ChartCanvas::frame() const {
    ensureDrawn();
    return m_frame;
}

void ChartCanvas::paintEvent(QPaintEvent*) {
    ensureDrawn();
    // A canvas that has never drawn anything paints nothing.
    if (m_image.isNull() || !m_data) return;
    QPainter p(this);
    p.drawImage(0, 0, m_image);
    drawHighlights(p, m_frame, *m_data, m_highlight);
}

void ChartCanvas::mousePressEvent(QMouseEvent* event) {
    ensureDrawn();
    if (event->button() != Qt::LeftButton || !m_data || !m_frame.valid) return;
    const QPointF at = event->position();
    if (m_data->request.kind == ChartKind::Scatter) {
        const int i = scatterPointAt(m_data->scatter, m_frame.x, m_frame.y, at.x(), at.y(), kHitRadius);
        // The signal carries the record index stored for the point, not its position in the
        // scatter arrays.
        if (i >= 0) emit pointClicked(m_data->scatter.records[i]);
    } else if (m_data->request.kind == ChartKind::Map) {
        int cx = -1, cy = -1;
        if (mapCellAt(m_data->map, m_frame.x, m_frame.y, at.x(), at.y(), &cx, &cy)) emit cellClicked(cx, cy);
    }
}

void ChartCanvas::mouseMoveEvent(QMouseEvent* event) {
    ensureDrawn();
    if (!m_data || !m_frame.valid || m_data->request.kind != ChartKind::Map) return;
    int cx = -1, cy = -1;
    if (!mapCellAt(m_data->map, m_frame.x, m_frame.y, event->position().x(), event->position().y(), &cx, &cy))
        cx = cy = -1;
    // Only a change of cell repaints and re-emits, rather than every mouse move.
    if (cx == m_highlight.hoverCellX && cy == m_highlight.hoverCellY) return;
    m_highlight.hoverCellX = cx;
    m_highlight.hoverCellY = cy;
    update();
    emit cellHovered(cx, cy, event->globalPosition().toPoint());
}

void ChartCanvas::leaveEvent(QEvent*) {
    // Leaving clears the hover and hides the tip only when a cell was hovered.
    if (m_highlight.hoverCellX < 0) return;
    m_highlight.hoverCellX = m_highlight.hoverCellY = -1;
    update();
    emit cellHovered(-1, -1, {});
}

// --- Panel ---------------------------------------------------------------------------------------

ChartPanel::ChartPanel(const QString& section, DataGrid* grid)
    : m_section(section)
    , m_grid(grid) {
    setObjectName(QLatin1String(ChartControls::panel));
    // The toggle is not added to this panel's layout, so hiding the panel does not hide it.
    m_toggle = new QPushButton(QStringLiteral("Chart"));
    m_toggle->setObjectName(QLatin1String(ChartControls::toggle));
    m_toggle->setCheckable(true);
    m_toggle->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(buildControls());
    m_canvas = new ChartCanvas;
    m_canvas->setObjectName(QLatin1String(ChartControls::canvas));
    layout->addWidget(m_canvas, 1);
    // The request for each kind sits at the index equal to its ChartKind value.
    for (int k = 0; k < 3; ++k)
        m_requests[k].kind = ChartKind(k);
    hide();

    // One rebuild per turn of the event loop, however many changes came in it: the grid's own
    // typing pause already gathers keystrokes, and the last state is what gets drawn.
    m_rebuildTimer.setSingleShot(true);
    m_rebuildTimer.setInterval(0);
    connect(&m_rebuildTimer, &QTimer::timeout, this, &ChartPanel::rebuild);
    // The toggle shows or hides the panel and also stores that choice in the section's settings.
    connect(m_toggle, &QPushButton::toggled, this, [this](bool on) {
        setShown(on);
        ChartSettings(m_section).setShown(on);
    });
    QAbstractItemModel* model = m_grid->tableView()->model();
    // Reloads and re-sorts rebuild the chart; edits and moves of the current record only refresh
    // the highlights.
    connect(model, &QAbstractItemModel::modelReset, this, &ChartPanel::scheduleRebuild);
    connect(model, &QAbstractItemModel::layoutChanged, this, &ChartPanel::scheduleRebuild);
    connect(model, &QAbstractItemModel::dataChanged, this, &ChartPanel::refreshHighlight);
    connect(m_grid, &DataGrid::currentRecordChanged, this, &ChartPanel::refreshHighlight);
    connect(m_canvas, &ChartCanvas::pointClicked, this, &ChartPanel::onPointClicked);
    connect(m_canvas, &ChartCanvas::cellClicked, this, &ChartPanel::onCellClicked);
    connect(m_canvas, &ChartCanvas::cellHovered, this, &ChartPanel::onCellHovered);
}

QWidget* ChartPanel::buildControls() {
    auto* bar = new QWidget;
    bar->setObjectName(QLatin1String(ChartControls::bar));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    m_kindBox = addBox(row, ChartControls::kind, 120);
    // The item index is cast to ChartKind, so this order has to match the enum.
    m_kindBox->addItems(
        {QStringLiteral("Scatter"), QStringLiteral("Optimization map"), QStringLiteral("Histogram")});
    addLabel(row, ChartControls::xLabel, QStringLiteral("X:"));
    m_xBox = addBox(row, ChartControls::x, 110);
    m_yLabel = addLabel(row, ChartControls::yLabel, QStringLiteral("Y:"));
    m_yBox = addBox(row, ChartControls::y, 110);
    m_valueLabel = addLabel(row, ChartControls::valueLabel, QStringLiteral("Colour:"));
    m_valueBox = addBox(row, ChartControls::value, 110);
    m_aggregateLabel = addLabel(row, ChartControls::aggregateLabel, QStringLiteral("Cell:"));
    m_aggregateBox = addBox(row, ChartControls::aggregate, 70);
    // The index is cast to CellAggregate, so this order has to match that enum too.
    m_aggregateBox->addItems({QStringLiteral("max"), QStringLiteral("mean"), QStringLiteral("count")});
    m_binsLabel = addLabel(row, ChartControls::binsLabel, QStringLiteral("Bins:"));
    m_binsBox = new QSpinBox;
    m_binsBox->setObjectName(QLatin1String(ChartControls::bins));
    // Bins run from 1 to kMaxBins and start at 20.
    m_binsBox->setRange(1, kMaxBins);
    m_binsBox->setValue(20);
    row->addWidget(m_binsBox);
    row->addStretch(1);
    auto addSaveButton = [row](const char* name) {
        auto* b = new QPushButton(QLatin1String(name)); // the language gives the caption
        b->setObjectName(QLatin1String(name));
        row->addWidget(b);
        return b;
    };
    connect(addSaveButton(ChartControls::savePng), &QPushButton::clicked, this, &ChartPanel::saveRequested);
    connect(addSaveButton(ChartControls::savePngAs), &QPushButton::clicked, this,
            &ChartPanel::saveAsRequested);

    // The controls are read into the current request, stored, checked for visibility (a count
    // disables the value box), and then the chart is rebuilt.
    auto changed = [this] {
        if (m_filling) return;
        controlsToRequest();
        storeChoices();
        updateControlVisibility();
        scheduleRebuild();
    };
    connect(m_kindBox, &QComboBox::currentIndexChanged, this, [this, changed] {
        if (m_filling) return;
        // The kind is clamped to 0..2. fillColumnBoxes loads the new kind's request into the boxes
        // under m_filling, before changed reads them back.
        m_kind = ChartKind(std::clamp(m_kindBox->currentIndex(), 0, 2));
        fillColumnBoxes();
        changed();
    });
    for (QComboBox* box : {m_xBox, m_yBox, m_valueBox, m_aggregateBox})
        connect(box, &QComboBox::currentIndexChanged, this, changed);
    connect(m_binsBox, &QSpinBox::valueChanged, this, changed);
    return bar;
}

QString ChartPanel::key(const char* name) const {
    // Before any language is set, every key gives an empty string.
    return m_text ? m_text(name) : QString();
}

void ChartPanel::changeLanguage(const std::function<QString(const char*)>& text) {
    m_text = text;
    m_texts.empty = text("ChartEmpty");
    m_texts.count = text("ChartCountTitle");
    m_texts.max = text("ChartMax");
    m_texts.mean = text("ChartMean");
    // Relabelling items under m_filling keeps any resulting change signals from being taken as
    // user choices.
    m_filling = true;
    m_kindBox->setItemText(0, text("ChartKindScatter"));
    m_kindBox->setItemText(1, text("ChartKindMap"));
    m_kindBox->setItemText(2, text("ChartKindHistogram"));
    m_aggregateBox->setItemText(0, m_texts.max);
    m_aggregateBox->setItemText(1, m_texts.mean);
    m_aggregateBox->setItemText(2, text("ChartCount"));
    // Only the scatter value box has the "none" entry at index 0.
    if (m_valueBox->count() > 0 && m_kind == ChartKind::Scatter)
        m_valueBox->setItemText(0, text("ChartNone"));
    m_filling = false;
    updateControlVisibility();
    // setChart is called again so the canvas redraws with the new texts.
    m_canvas->setChart(&m_data, m_texts);
}

void ChartPanel::readState() {
    const ChartSettings settings(m_section);
    m_kind = settings.kind();
    for (ChartRequest& r : m_requests)
        settings.readRequest(r);
    m_columnsSignature.clear(); // the project may be another one
    const bool shown = settings.shown();
    // The blocker keeps setting the toggle from writing the shown flag back to settings; setShown
    // is then called directly.
    const QSignalBlocker block(m_toggle);
    m_toggle->setChecked(shown);
    setShown(shown);
}

void ChartPanel::storeChoices() const {
    // Only the current kind's request is stored.
    ChartSettings(m_section).storeChoice(m_requests[int(m_kind)]);
}

void ChartPanel::setShown(bool on) {
    setVisible(on);
    // Changes made while the panel was hidden only set m_dirty, so showing it rebuilds.
    if (on) scheduleRebuild();
}

void ChartPanel::scheduleRebuild() {
    m_dirty = true;
    // When hidden, the panel is only marked dirty. Restarting the zero-interval timer folds
    // several changes into one rebuild.
    if (isVisible()) m_rebuildTimer.start();
}

void ChartPanel::rebuildNow() {
    // The pending timed rebuild is cancelled so the chart is not built twice.
    m_rebuildTimer.stop();
    rebuild();
}

void ChartPanel::rebuild() {
    const RecordSet& records = m_grid->records();
    // The numeric columns depend on the record set, not on the view: computed again on a reload.
    const QString signature =
        QString::number(records.rowCount()) + QLatin1Char('|') + records.columnNames().join(QLatin1Char('|'));
    if (signature != m_columnsSignature) {
        m_columnsSignature = signature;
        m_numeric = numericColumns(records);
        for (ChartRequest& r : m_requests)
            fitChartRequest(r, m_numeric);
        fillColumnBoxes();
    }
    // The chart is built from the view's rows, in the view's order and filtering, with the current
    // kind's request.
    m_data = buildChart(records, m_grid->view().rows(), m_requests[int(m_kind)]);
    m_dirty = false;
    m_canvas->setChart(&m_data, m_texts);
    refreshHighlight();
    // The map's cells have their own tips, which end with the map's hint.
    m_canvas->setToolTip(!m_data.empty && m_kind == ChartKind::Scatter ? key("ChartPointHint") : QString());
}

void ChartPanel::refreshHighlight() {
    // Hidden or dirty means m_data is out of date, so its highlights would be wrong.
    if (!isVisible() || m_dirty) return;
    ChartHighlight h = chartHighlight(m_data, m_grid->records(), m_grid->currentRecord());
    // The hover cell is cleared; the canvas sets it again on the next mouse move.
    h.hoverCellX = -1;
    m_canvas->setHighlight(std::move(h));
}

void ChartPanel::fillColumnBoxes() {
    m_filling = true;
    const ChartRequest& r = m_requests[int(m_kind)];
    // Map axes list the columns in the order inputColumnsFirst returns.
    const QStringList axes = m_kind == ChartKind::Map ? inputColumnsFirst(m_numeric) : m_numeric;
    auto fill = [](QComboBox* box, const QStringList& items, const QString& current) {
        box->clear();
        box->addItems(items);
        // A column that is not in the list selects the first item, because indexOf gives -1.
        box->setCurrentIndex(std::max(0, int(items.indexOf(current))));
    };
    {
        // Blocked so that syncing the kind box does not run the kind-change handler.
        const QSignalBlocker b(m_kindBox);
        m_kindBox->setCurrentIndex(int(m_kind));
    }
    fill(m_xBox, axes, r.x);
    fill(m_yBox, axes, r.y);
    if (m_kind == ChartKind::Scatter) {
        fill(m_valueBox, QStringList{key("ChartNone")} + m_numeric, r.value);
        // An empty value selects "none".
        if (r.value.isEmpty()) m_valueBox->setCurrentIndex(0);
    } else {
        fill(m_valueBox, m_numeric, r.value);
    }
    m_aggregateBox->setCurrentIndex(int(r.aggregate));
    m_binsBox->setValue(r.bins);
    m_filling = false;
    updateControlVisibility();
}

void ChartPanel::controlsToRequest() {
    ChartRequest& r = m_requests[int(m_kind)];
    r.x = m_xBox->currentText();
    r.y = m_yBox->currentText();
    // For scatter, "none" at index 0, or no selection at all, gives an empty value.
    r.value = m_kind == ChartKind::Scatter && m_valueBox->currentIndex() <= 0 ? QString()
                                                                              : m_valueBox->currentText();
    r.aggregate = CellAggregate(std::clamp(m_aggregateBox->currentIndex(), 0, 2));
    r.bins = m_binsBox->value();
}

void ChartPanel::updateControlVisibility() {
    const bool histogram = m_kind == ChartKind::Histogram, map = m_kind == ChartKind::Map;
    m_yLabel->setVisible(!histogram);
    m_yBox->setVisible(!histogram);
    m_valueLabel->setVisible(!histogram);
    m_valueBox->setVisible(!histogram);
    m_valueLabel->setText(key(map ? "ChartValueText" : "ChartColourText"));
    // Counting cells needs no value column, so the box is disabled. Index 1 is the map's request.
    m_valueBox->setEnabled(!(map && m_requests[1].aggregate == CellAggregate::Count));
    m_aggregateLabel->setVisible(map);
    m_aggregateBox->setVisible(map);
    m_binsLabel->setVisible(histogram);
    m_binsBox->setVisible(histogram);
}

void ChartPanel::onPointClicked(int record) {
    // Clicking a point makes that record current in the grid.
    m_grid->setCurrentRecord(record);
}

void ChartPanel::onCellClicked(int cx, int cy) {
    const ChartRequest& r = m_data.request;
    // Clicking a cell filters the grid to that cell's X and Y ranges.
    m_grid->setFilterText(r.x, m_data.map.x.filterText(cx));
    m_grid->setFilterText(r.y, m_data.map.y.filterText(cy));
    m_grid->applyFilter();
}

void ChartPanel::onCellHovered(int cx, int cy, const QPoint& globalPos) {
    if (cx < 0) {
        QToolTip::hideText();
        return;
    }
    const MapData& m = m_data.map;
    const MapCell& c = m.at(cx, cy);
    QString tip = m_data.request.x + QStringLiteral(" = ") + m.x.label(cx) + QLatin1Char('\n') +
                  m_data.request.y + QStringLiteral(" = ") + m.y.label(cy);
    // Max and mean appear only for cells that have values, with up to ten significant digits.
    if (c.valued) {
        tip += QLatin1Char('\n') + m_data.request.value + QLatin1Char(' ') + m_texts.max +
               QStringLiteral(": ") + QString::number(c.figure(CellAggregate::Max), 'g', 10);
        tip += QLatin1Char('\n') + m_data.request.value + QLatin1Char(' ') + m_texts.mean +
               QStringLiteral(": ") + QString::number(c.figure(CellAggregate::Mean), 'g', 10);
    }
    // The row count fills the first placeholder of the "ChartRows" text.
    tip += QLatin1Char('\n') + key("ChartRows").arg(c.count) + QLatin1Char('\n') + key("ChartCellHint");
    QToolTip::showText(globalPos, tip, m_canvas);
}

QByteArray ChartPanel::pngPicture() {
    // A panel changed while hidden is rebuilt first, so the picture matches the current data.
    if (m_dirty) rebuildNow();
    if (m_data.empty) return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The picture is at least 640×400: a 500×600 canvas gives 640×600.
    const QImage image = m_canvas->picture(m_canvas->size().expandedTo({640, 400}));
    // If encoding fails, the result is empty, as it is for empty data.
    if (!image.save(&buffer, "PNG")) return {};
    return bytes;
}

} // namespace qvx

#pragma once
// The chart panel of a browser window: a scatter, an optimization map or a histogram of the rows in
// view, following the grid (filter, search, sort and reload redraw it; marking and moving the
// current record redraw only the highlights). Clicking a point makes its record current; clicking
// a map cell filters the grid to it. The choices and the panel's visibility are stored in the
// window's section of the project.

#include "core/chart/ChartData.h"
#include "ui/chart/ChartPainter.h"

#include <QTimer>
#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace qvx {

class DataGrid;

// Draws the panel's chart and turns clicks and hovering into records and cells.
class ChartCanvas : public QWidget {
    Q_OBJECT
public:
    explicit ChartCanvas(QWidget* parent = nullptr);
    void setChart(const ChartData* data, const ChartTexts& texts); // redraws everything
    void setHighlight(ChartHighlight highlight);                   // redraws the highlights only
    // Where the chart is drawn at the canvas's size (drawn first when stale).
    const ChartFrame& frame() const;
    // The picture as shown, at `size` (the canvas's own size when empty).
    QImage picture(QSize size = {}) const;
    QSize sizeHint() const override { return {400, 250}; }

signals:
    void pointClicked(int record);
    void cellClicked(int cellX, int cellY);
    void cellHovered(int cellX, int cellY, const QPoint& globalPos); // -1, -1: none

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    const ChartData* m_data = nullptr;
    ChartTexts m_texts;
    ChartHighlight m_highlight;
    void ensureDrawn() const;
    // The chart without highlights, redrawn when stale or resized.
    mutable QImage m_image;
    mutable ChartFrame m_frame;
    mutable bool m_stale = true;
};

class ChartPanel : public QWidget {
    Q_OBJECT
public:
    // `section`: the project settings section of the window the panel sits in ("Reports").
    ChartPanel(const QString& section, DataGrid* grid);

    // The button beside H/S that shows and hides the panel (the window puts it in its row).
    QPushButton* toggleButton() const { return m_toggle; }
    // Reads the stored visibility and choices from the project (window activation).
    void readState();
    // Texts of the combo boxes and the drawing; `text` gives a key of the window's section.
    void changeLanguage(const std::function<QString(const char*)>& text);

    const ChartData& chart() const { return m_data; }
    ChartCanvas* canvas() const { return m_canvas; }
    // Rebuilds at once instead of at the next turn of the event loop.
    void rebuildNow();
    // The picture as shown (at least 640 x 400), PNG-encoded; empty when there is no chart or it
    // could not be encoded.
    QByteArray pngPicture();

signals:
    // The panel's Save PNG buttons: the window writes the picture (asking for a name or not).
    void saveRequested();
    void saveAsRequested();

private:
    QWidget* buildControls();
    void setShown(bool on);
    void scheduleRebuild();
    void rebuild();
    void refreshHighlight();
    void fillColumnBoxes();
    void controlsToRequest();
    void updateControlVisibility();
    void storeChoices() const;
    void onPointClicked(int record);
    void onCellClicked(int cx, int cy);
    void onCellHovered(int cx, int cy, const QPoint& globalPos);
    QString key(const char* name) const;

    QString m_section;
    DataGrid* m_grid;
    QPushButton* m_toggle;
    QComboBox* m_kindBox = nullptr;
    QComboBox* m_xBox = nullptr;
    QComboBox* m_yBox = nullptr;
    QComboBox* m_valueBox = nullptr;
    QComboBox* m_aggregateBox = nullptr;
    QSpinBox* m_binsBox = nullptr;
    QLabel* m_yLabel = nullptr;
    QLabel* m_valueLabel = nullptr;
    QLabel* m_aggregateLabel = nullptr;
    QLabel* m_binsLabel = nullptr;
    ChartCanvas* m_canvas = nullptr;

    ChartRequest m_requests[3]; // one per kind, so switching kinds keeps each one's choices
    ChartKind m_kind = ChartKind::Scatter;
    QStringList m_numeric;
    QString m_columnsSignature; // what the numeric columns were computed from
    ChartData m_data;
    ChartTexts m_texts;
    std::function<QString(const char*)> m_text;
    QTimer m_rebuildTimer;
    bool m_dirty = true;
    bool m_filling = false;
};

} // namespace qvx

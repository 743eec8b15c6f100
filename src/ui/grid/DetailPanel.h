#pragma once
// The row detail panel that opens under the current row of a data grid: a picture (70 % of the
// width, shown from its top left corner) beside a text (30 %, no word wrap).

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QScrollArea;

namespace qvx {

class DetailPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 300;
    explicit DetailPanel(QWidget* parent = nullptr);

    // Decodes the bytes (a GIF or any picture Qt reads); false, leaving the picture as it was,
    // when they do not decode. Empty bytes hide the picture.
    bool setPictureBytes(const QByteArray& bytes);
    void setPicture(const QPixmap& pixmap);
    void setPictureVisible(bool visible);
    bool isPictureVisible() const;
    void setText(const QString& text);
    QString text() const;
    QLabel* pictureLabel() const { return m_picture; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QScrollArea* m_pictureArea;
    QLabel* m_picture;
    QPlainTextEdit* m_text;
    bool m_pictureShown = false;
};

} // namespace qvx

/*
 * Builds a fixed-height panel holding a scrollable picture label and a read-only, unwrapped text
 * box, and lays the two out by hand in resizeEvent. Picture calls all end in setPictureVisible,
 * which records the flag and reruns the layout, so the text takes the whole width whenever no
 * picture shows.
 */
#include "ui/grid/DetailPanel.h"

#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScrollArea>

namespace qvx {

DetailPanel::DetailPanel(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("DetailPanel"));
    setAutoFillBackground(true);
    m_pictureArea = new QScrollArea(this);
    m_pictureArea->setObjectName(QStringLiteral("DetailPictureArea"));
    // Made without a parent; setWidget below gives it to the scroll area.
    m_picture = new QLabel;
    m_picture->setObjectName(QStringLiteral("DetailPicture"));
    m_picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pictureArea->setWidget(m_picture);
    m_pictureArea->setWidgetResizable(true);
    m_pictureArea->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("DetailText"));
    m_text->setReadOnly(true);
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Hidden at start to match m_pictureShown being false.
    m_pictureArea->hide();
    setFixedHeight(kHeight);
}

bool DetailPanel::setPictureBytes(const QByteArray& bytes) {
    if (bytes.isEmpty()) {
        setPictureVisible(false);
        return true;
    }
    QPixmap pixmap;
    // A failed decode returns before touching the label, so the earlier picture stays.
    if (!pixmap.loadFromData(bytes)) return false;
    setPicture(pixmap);
    return true;
}

void DetailPanel::setPicture(const QPixmap& pixmap) {
    m_picture->setPixmap(pixmap);
    // A null pixmap hides the area rather than showing an empty one.
    setPictureVisible(!pixmap.isNull());
}

void DetailPanel::setPictureVisible(bool visible) {
    m_pictureShown = visible;
    m_pictureArea->setVisible(visible);
    // Called directly because showing or hiding the area does not resize the panel, so Qt would
    // not rerun the split.
    resizeEvent(nullptr);
}

bool DetailPanel::isPictureVisible() const {
    return m_pictureShown;
}

void DetailPanel::setText(const QString& text) {
    m_text->setPlainText(text);
}

QString DetailPanel::text() const {
    return m_text->toPlainText();
}

void DetailPanel::resizeEvent(QResizeEvent*) {
    const int w = width();
    // Integer split: a width of 1000 gives the picture 700 and the text 300.
    const int pictureWidth = m_pictureShown ? w * 7 / 10 : 0;
    m_pictureArea->setGeometry(0, 0, pictureWidth, height());
    m_text->setGeometry(pictureWidth, 0, w - pictureWidth, height());
}

} // namespace qvx

/*
 * Builds the main window with an MDI area as its central widget and the caption from the
 * mainformcaption text.
 */
#include "ui/app/MainForm.h"

#include "core/app/AppState.h"
#include "core/app/MainTexts.h"

#include <QMdiArea>

namespace qvx {

TMainForm::TMainForm(QWidget* parent)
    : QMainWindow(parent)
    , m_mdi(new QMdiArea(this)) {
    setObjectName(QStringLiteral("MainForm"));
    setCentralWidget(m_mdi);
    setWindowTitle(MessageText("mainformcaption"));
}

} // namespace qvx

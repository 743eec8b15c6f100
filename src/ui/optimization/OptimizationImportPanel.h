#pragma once
// The import panel of the optimization window: the run's symbol, period, dates, model, deposit,
// name and comment, the area the passes are pasted into, Import and Cancel, and "Open report..."
// for the terminal's saved optimization report pages. The fields are kept in
// the project; the symbol list is the project's known symbols.

#include "core/optimization/OptimizationImport.h"

#include <QComboBox>
#include <QWidget>

class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace qvx {

// An editable symbol box that says when the user leaves it (a drop-down opening is no leaving).
class SymbolBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
signals:
    void exited();

protected:
    void focusOutEvent(QFocusEvent* e) override;
};

class OptimizationImportPanel : public QWidget {
    Q_OBJECT
public:
    explicit OptimizationImportPanel(QWidget* parent = nullptr);

    void setRun(const OptimizationRunInfo& run);
    OptimizationRunInfo run() const;
    QString pastedText() const;
    void clearPaste();

    // Fills the symbol box from the project's known symbols (at most 15 lines shown at once).
    void loadKnownSymbols();

signals:
    void importClicked();
    void cancelClicked();
    void openReportClicked(); // "Open report...": import saved optimization report pages

private:
    // Adds the typed symbol to the known symbols.
    void rememberSymbol();
    // Keep the first date not after the last: the date not being edited follows.
    void firstDateChanged();
    void lastDateChanged();

    SymbolBox* m_symbol = nullptr;
    QComboBox* m_period = nullptr;
    QDateEdit* m_from = nullptr;
    QDateEdit* m_to = nullptr;
    QComboBox* m_model = nullptr;
    QLineEdit* m_deposit = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_comment = nullptr;
    QPlainTextEdit* m_paste = nullptr;
};

} // namespace qvx

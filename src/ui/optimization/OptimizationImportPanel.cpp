/*
 * Builds the import form as a two-column grid of captions and fields, then the paste area and the
 * buttons, naming every widget from OptimizationImportControls so layouts and language keys find
 * them; no caption or button text is set here. setRun fills the fields from an
 * OptimizationRunInfo, clamping stored values to what each field can hold, and run reads them
 * back. The two date pickers keep the first date not after the last by moving the other picker
 * with its signals blocked. Leaving the symbol box stores the typed symbol in the window settings
 * and reloads the list.
 */
#include "ui/optimization/OptimizationImportPanel.h"

#include "ui/optimization/OptimizationImportControls.h"
#include "ui/optimization/OptimizationWindowSettings.h"

#include <QDateEdit>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>

#include <algorithm>

namespace qvx {

namespace {

using Controls = OptimizationImportControls;

// Shown by setRun when the stored deposit is not 1 to 15 digits.
const QString kDefaultDeposit = QStringLiteral("10000");
// Caps the drop-down height: 40 known symbols show 15 lines, 3 show 3.
constexpr int kMaxSymbolLines = 15;

// The helpers create parentless widgets; adding them to the grid makes them the panel's children.
QLabel* label(const char* name) {
    auto* l = new QLabel;
    l->setObjectName(QLatin1String(name));
    return l;
}

QDateEdit* datePicker(const char* name) {
    auto* d = new QDateEdit;
    d->setObjectName(QLatin1String(name));
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    return d;
}

QLineEdit* lineEdit(const char* name) {
    auto* e = new QLineEdit;
    e->setObjectName(QLatin1String(name));
    return e;
}

} // namespace

// Base handling runs first; focus lost to a popup such as the box's own list does not emit exited.
void SymbolBox::focusOutEvent(QFocusEvent* e) {
    QComboBox::focusOutEvent(e);
    if (e->reason() != Qt::PopupFocusReason) emit exited();
}

OptimizationImportPanel::OptimizationImportPanel(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QLatin1String(Controls::panel));
    // The panel is 200 pixels wide, whatever the window's size.
    setFixedWidth(200);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setSpacing(3);

    m_symbol = new SymbolBox;
    m_symbol->setObjectName(QLatin1String(Controls::symbol));
    m_symbol->setEditable(true);
    // Typed text is not added to the list by Enter; rememberSymbol adds it through the settings
    // instead.
    m_symbol->setInsertPolicy(QComboBox::NoInsert);
    m_period = new QComboBox;
    m_period->setObjectName(QLatin1String(Controls::period));
    m_period->addItems(optimizationPeriods());
    m_from = datePicker(Controls::dateFrom);
    m_to = datePicker(Controls::dateTo);
    m_model = new QComboBox;
    m_model->setObjectName(QLatin1String(Controls::model));
    m_model->addItems(optimizationModels());
    m_deposit = lineEdit(Controls::deposit);
    // The validator accepts 0 to 15 digits, so the field may be empty while typing; setRun needs
    // at least one digit.
    m_deposit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,15}")), this));
    m_name = lineEdit(Controls::name);
    m_comment = lineEdit(Controls::comment);

    // Each pair becomes one grid row, caption in column 0 and field in column 1, filling rows 0 to
    // 7 in this order.
    const std::pair<const char*, QWidget*> rows[] = {
        {Controls::symbolLabel, m_symbol}, {Controls::periodLabel, m_period},
        {Controls::dateFromLabel, m_from}, {Controls::dateToLabel, m_to},
        {Controls::modelLabel, m_model},   {Controls::depositLabel, m_deposit},
        {Controls::nameLabel, m_name},     {Controls::commentLabel, m_comment},
    };
    int r = 0;
    for (const auto& [name, field] : rows) {
        grid->addWidget(label(name), r, 0);
        grid->addWidget(field, r, 1);
        ++r;
    }

    m_paste = new QPlainTextEdit;
    m_paste->setObjectName(QLatin1String(Controls::pastedText));
    m_paste->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The paste area spans both columns at row 8 and is the only stretching row, so it takes all
    // spare height.
    grid->addWidget(m_paste, r++, 0, 1, 2);
    grid->setRowStretch(r - 1, 1);

    auto* openReport = new QPushButton;
    openReport->setObjectName(QLatin1String(Controls::openReport));
    grid->addWidget(openReport, r++, 0, 1, 2);

    auto* import = new QPushButton;
    import->setObjectName(QLatin1String(Controls::import));
    auto* cancel = new QPushButton;
    cancel->setObjectName(QLatin1String(Controls::cancel));
    // Import and Cancel share the last row, under "Open report..." in row 9.
    grid->addWidget(import, r, 0);
    grid->addWidget(cancel, r, 1);

    connect(import, &QPushButton::clicked, this, &OptimizationImportPanel::importClicked);
    connect(cancel, &QPushButton::clicked, this, &OptimizationImportPanel::cancelClicked);
    connect(openReport, &QPushButton::clicked, this, &OptimizationImportPanel::openReportClicked);
    connect(m_symbol, &SymbolBox::exited, this, &OptimizationImportPanel::rememberSymbol);
    connect(m_from, &QDateEdit::dateChanged, this, &OptimizationImportPanel::firstDateChanged);
    connect(m_to, &QDateEdit::dateChanged, this, &OptimizationImportPanel::lastDateChanged);
    // The panel starts hidden; the window shows it when an import is opened.
    hide();
}

// A stored value is shown only when it is one the field can hold, else the field's default: what
// the panel shows is what the import stores.
void OptimizationImportPanel::setRun(const OptimizationRunInfo& run) {
    // Blocking the pickers keeps firstDateChanged and lastDateChanged from running while values
    // load; to is clamped here instead. Stored from 10.05 and to 01.05 give 10.05 for both. An
    // invalid date becomes today, and a period or model index below 0 or past the list becomes 0.
    const QSignalBlocker blockFrom(m_from), blockTo(m_to);
    const auto index = [](int stored, const QComboBox* box) {
        return stored >= 0 && stored < box->count() ? stored : 0;
    };
    const auto date = [](const QDate& stored) { return stored.isValid() ? stored : QDate::currentDate(); };
    m_symbol->setEditText(run.symbol);
    m_period->setCurrentIndex(index(run.periodIndex, m_period));
    m_from->setDate(date(run.dateFrom));
    m_to->setDate(std::max(date(run.dateTo), m_from->date()));
    m_model->setCurrentIndex(index(run.modelIndex, m_model));
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,15}$"));
    // The anchored pattern needs 1 to 15 digits; "12a" is replaced by the default deposit.
    m_deposit->setText(digits.match(run.deposit).hasMatch() ? run.deposit : kDefaultDeposit);
    m_name->setText(run.name);
    m_comment->setText(run.comment);
}

// The fields are read as they stand, without checks; the deposit may be empty.
OptimizationRunInfo OptimizationImportPanel::run() const {
    OptimizationRunInfo run;
    run.symbol = m_symbol->currentText();
    run.periodIndex = m_period->currentIndex();
    run.dateFrom = m_from->date();
    run.dateTo = m_to->date();
    run.modelIndex = m_model->currentIndex();
    run.deposit = m_deposit->text();
    run.name = m_name->text();
    run.comment = m_comment->text();
    return run;
}

QString OptimizationImportPanel::pastedText() const {
    return m_paste->toPlainText();
}

void OptimizationImportPanel::clearPaste() {
    m_paste->clear();
}

void OptimizationImportPanel::loadKnownSymbols() {
    // A new settings object reads the known symbols on each call.
    const QStringList symbols = OptimizationWindowSettings().knownSymbols();
    m_symbol->clear();
    // Clearing empties the typed text too, so callers that keep it must set it again.
    m_symbol->clearEditText();
    m_symbol->addItems(symbols);
    m_symbol->setMaxVisibleItems(std::min(int(symbols.size()), kMaxSymbolLines));
}

void OptimizationImportPanel::rememberSymbol() {
    // The symbol is taken before loadKnownSymbols clears the edit text, then put back.
    const QString symbol = m_symbol->currentText();
    OptimizationWindowSettings().addKnownSymbol(symbol);
    loadKnownSymbols();
    m_symbol->setEditText(symbol);
}

void OptimizationImportPanel::firstDateChanged() {
    // With to at 01.03 and from set to 05.03, to becomes 05.03; its signals are blocked so
    // lastDateChanged does not run in turn.
    if (m_to->date() < m_from->date()) {
        const QSignalBlocker block(m_to);
        m_to->setDate(m_from->date());
    }
}

void OptimizationImportPanel::lastDateChanged() {
    // The mirror case: with from at 05.03 and to set to 01.03, from becomes 01.03 with its signals
    // blocked.
    if (m_to->date() < m_from->date()) {
        const QSignalBlocker block(m_from);
        m_from->setDate(m_to->date());
    }
}

} // namespace qvx

#include "ui/optimization/OptimizationImportPanel.h"

#include "core/app/AppState.h"
#include "core/app/SettingsStore.h"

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

const QString kSymbols = QStringLiteral("Symbols");
const QString kDefaultDeposit = QStringLiteral("10000");
constexpr int kMaxSymbolLines = 15;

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

void SymbolBox::focusOutEvent(QFocusEvent* e) {
    QComboBox::focusOutEvent(e);
    if (e->reason() != Qt::PopupFocusReason) emit exited();
}

OptimizationImportPanel::OptimizationImportPanel(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("GridPanel6"));
    setFixedWidth(200);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setSpacing(3);

    m_symbol = new SymbolBox;
    m_symbol->setObjectName(QStringLiteral("ComboBox5"));
    m_symbol->setEditable(true);
    m_symbol->setInsertPolicy(QComboBox::NoInsert);
    m_period = new QComboBox;
    m_period->setObjectName(QStringLiteral("ComboBox2"));
    m_period->addItems(optimizationPeriods());
    m_from = datePicker("DateTimePicker1");
    m_to = datePicker("DateTimePicker2");
    m_model = new QComboBox;
    m_model->setObjectName(QStringLiteral("ComboBox3"));
    m_model->addItems(optimizationModels());
    m_deposit = lineEdit("Edit2");
    m_deposit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,15}")), this));
    m_name = lineEdit("Edit3");
    m_comment = lineEdit("Edit4");

    const std::pair<const char*, QWidget*> rows[] = {
        {"Label1", m_symbol}, {"Label2", m_period},  {"Label3", m_from}, {"Label4", m_to},
        {"Label5", m_model},  {"Label6", m_deposit}, {"Label7", m_name}, {"Label9", m_comment},
    };
    int r = 0;
    for (const auto& [name, field] : rows) {
        grid->addWidget(label(name), r, 0);
        grid->addWidget(field, r, 1);
        ++r;
    }

    m_paste = new QPlainTextEdit;
    m_paste->setObjectName(QStringLiteral("Memo5"));
    m_paste->setLineWrapMode(QPlainTextEdit::NoWrap);
    grid->addWidget(m_paste, r++, 0, 1, 2);
    grid->setRowStretch(r - 1, 1);

    auto* openReport = new QPushButton;
    openReport->setObjectName(QStringLiteral("Button28"));
    grid->addWidget(openReport, r++, 0, 1, 2);

    auto* import = new QPushButton;
    import->setObjectName(QStringLiteral("Button6"));
    auto* cancel = new QPushButton;
    cancel->setObjectName(QStringLiteral("Button12"));
    grid->addWidget(import, r, 0);
    grid->addWidget(cancel, r, 1);

    connect(import, &QPushButton::clicked, this, &OptimizationImportPanel::importClicked);
    connect(cancel, &QPushButton::clicked, this, &OptimizationImportPanel::cancelClicked);
    connect(openReport, &QPushButton::clicked, this, &OptimizationImportPanel::openReportClicked);
    connect(m_symbol, &SymbolBox::exited, this, &OptimizationImportPanel::ComboBox5Exit);
    connect(m_from, &QDateEdit::dateChanged, this, &OptimizationImportPanel::DateTimePicker1Change);
    connect(m_to, &QDateEdit::dateChanged, this, &OptimizationImportPanel::DateTimePicker2Change);
    hide();
}

// A stored value is shown only when it is one the field can hold, else the field's default: what
// the panel shows is what the import stores.
void OptimizationImportPanel::setRun(const OptimizationRunInfo& run) {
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
    m_deposit->setText(digits.match(run.deposit).hasMatch() ? run.deposit : kDefaultDeposit);
    m_name->setText(run.name);
    m_comment->setText(run.comment);
}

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

void OptimizationImportPanel::GetComboboxSymbols() {
    const QList<QPair<QString, QString>> rows =
        ReadSection(app().ProjectFile, QStringLiteral("ini"), kSymbols);
    m_symbol->clear();
    m_symbol->clearEditText();
    QStringList symbols;
    for (const auto& row : rows)
        symbols.append(row.second);
    m_symbol->addItems(symbols);
    m_symbol->setMaxVisibleItems(std::min(int(symbols.size()), kMaxSymbolLines));
}

void OptimizationImportPanel::ComboBox5Exit() {
    const QString symbol = m_symbol->currentText();
    WriteIniString(app().ProjectFile, kSymbols, symbol, symbol);
    GetComboboxSymbols();
    m_symbol->setEditText(symbol);
}

void OptimizationImportPanel::DateTimePicker1Change() {
    if (m_to->date() < m_from->date()) {
        const QSignalBlocker block(m_to);
        m_to->setDate(m_from->date());
    }
}

void OptimizationImportPanel::DateTimePicker2Change() {
    if (m_to->date() < m_from->date()) {
        const QSignalBlocker block(m_from);
        m_from->setDate(m_to->date());
    }
}

} // namespace qvx

/*
 * Builds the about box and keeps its texts in step with the language pack. The constructor lays
 * out controls whose texts are still empty. Each show runs FormActivate, which writes the language
 * table once when the settings flag asks for it and then fills the title, version line and button
 * from the current pack.
 */
#include "ui/app/AboutBox.h"

#include "core/base/AppState.h"
#include "core/settings/AppSettings.h"
#include "ui/app/AppIcons.h"
#include "ui/app/ExternalLinks.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qvx {

namespace {

// Each row pairs a language key with its texts. FormCreateLanguage writes the table, and
// FormChangeLanguage looks texts up in it by key.
const LangText kTexts[] = {
    {"About.Caption", "About", "О программе"},
    {"About.Version", "Version ", "Версия "},
    {"About.Button1", "Close", "Закрыть"},
};

using Controls = AboutBoxControls;

const QString kLanguageFlag = QStringLiteral("CreateLanguageAbout");

// The maker's addresses, handed to the desktop when clicked.
const char* const kLinks[][2] = {
    {Controls::supportMail, "mailto:support@quorvex.org"},
    {Controls::infoMail, "mailto:info@quorvex.org"},
    {Controls::website, "https://quorvex.org"},
};

QLabel* linkLabel(const char* name, const QString& url, QWidget* parent) {
    // A mail link shows its address without the seven-character "mailto:" prefix; other links show
    // the URL itself. Both are HTML-escaped because the label renders rich text.
    const QString shown = url.startsWith(QStringLiteral("mailto:")) ? url.mid(7) : url;
    auto* label = new QLabel(QStringLiteral("<a href=\"%1\" style=\"color:navy\">%2</a>")
                                 .arg(url.toHtmlEscaped(), shown.toHtmlEscaped()),
                             parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::RichText);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // The label does not open links itself: activation reaches the lambda below, which passes the
    // URL to openExternalUrl. With the label as context, the connection ends when the label is
    // destroyed.
    label->setOpenExternalLinks(false);
    label->setCursor(Qt::PointingHandCursor);
    label->setAlignment(Qt::AlignHCenter);
    QObject::connect(label, &QLabel::linkActivated, label,
                     [](const QString& link) { openExternalUrl(QUrl(link)); });
    return label;
}

} // namespace

AboutBox::AboutBox(QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("TAboutBox"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The box cannot be resized, so its layout has to fit within 260 by 220 pixels.
    setFixedSize(260, 220);

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("ProgramIcon"));
    icon->setPixmap(logoPixmap(48));
    auto* product = new QLabel(QStringLiteral("Quorvex"), this);
    product->setObjectName(QStringLiteral("ProductName"));
    QFont f = product->font();
    // The product name is one and a half times the default point size, in bold.
    f.setPointSizeF(f.pointSizeF() * 1.5);
    f.setBold(true);
    product->setFont(f);
    m_version = new QLabel(this);
    m_version->setObjectName(QLatin1String(Controls::version));

    auto* head = new QHBoxLayout;
    head->addWidget(icon);
    auto* names = new QVBoxLayout;
    names->addWidget(product);
    names->addWidget(m_version);
    head->addLayout(names, 1);

    m_close = new QPushButton(this);
    m_close->setObjectName(QLatin1String(Controls::close));
    m_close->setDefault(true);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addSpacing(6);
    for (const auto& [name, url] : kLinks)
        layout->addWidget(linkLabel(name, QLatin1String(url), this));
    layout->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_close);
    buttons->addStretch(1);
    layout->addLayout(buttons);
}

LangTable AboutBox::langTable() {
    return kTexts;
}

void AboutBox::FormCreateLanguage() {
    WriteLangTable(langTable());
}

void AboutBox::FormActivate() {
    const AppSettings settings;
    // Seeding happens only while the flag is set, and the flag is then cleared, so the table is
    // written once. The pack is applied on every activation.
    if (settings.windowSeedsTexts(kLanguageFlag)) {
        FormCreateLanguage();
        settings.setWindowSeedsTexts(kLanguageFlag, false);
    }
    FormChangeLanguage();
}

void AboutBox::FormChangeLanguage() {
    const LangPack pack = LangPack::current();
    setWindowTitle(pack.text(kTexts, "About.Caption"));
    // The version line joins the pack's text, ": " and the version held in the application state.
    m_version->setText(pack.text(kTexts, "About.Version") + QStringLiteral(": ") + app().Version);
    m_close->setText(pack.text(kTexts, "About.Button1"));
}

void AboutBox::showEvent(QShowEvent* e) {
    // Running before the base handler fills the texts before the box appears, on every show.
    FormActivate();
    QDialog::showEvent(e);
}

} // namespace qvx

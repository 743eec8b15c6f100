#pragma once
// The about box: product name, version, the maker's mail and web addresses, Close. Created once
// with the main window and shown modally by Help / About; its texts follow the current pack on
// every activation.

#include "core/i18n/LangTable.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace qvx {

// The object names of the box's controls, by purpose (the language key "About.Button1" uses them).
struct AboutBoxControls {
    static constexpr const char* version = "Version";
    static constexpr const char* supportMail = "Label3";
    static constexpr const char* infoMail = "Label4";
    static constexpr const char* website = "Label5";
    static constexpr const char* close = "Button1";
};

class AboutBox : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(QWidget* parent = nullptr);
    static LangTable langTable();
    static void FormCreateLanguage();
    // Seeds the texts when Main/CreateLanguageAbout says so, then applies the current pack.
    void FormActivate();
    void FormChangeLanguage();

protected:
    void showEvent(QShowEvent* e) override;

private:
    QLabel* m_version;
    QPushButton* m_close;
};

} // namespace qvx

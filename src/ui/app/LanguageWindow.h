#pragma once
// The language window: every language of the `lng` table, exactly one checked; Select makes it
// current for the main window and every open child window at once.

#include "ui/app/MdiChild.h"
#include "ui/app/WindowRegistry.h"

class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace qvx {

// The object names of the window's controls, by purpose (the language key "Language.Button1" and
// stored layouts use them).
struct LanguageWindowControls {
    static constexpr const char* languages = "CheckListBox1";
    static constexpr const char* select = "Button1";
};

class LanguageWindow : public MdiChild {
    Q_OBJECT
public:
    explicit LanguageWindow(QWidget* parent = nullptr);
    static WindowKind windowKind();

    LangTable langTable() const override;
    QString languageFlag() const override { return QStringLiteral("CreateLanguageLanguage"); }
    void FormChangeLanguage() override;

    // The line Select makes current; shared by every language window.
    static int chosenIndex();

protected:
    void FormActivate() override;

private:
    void itemChanged(QListWidgetItem* item);
    // Select: the checked language becomes current everywhere, and the window closes.
    void selectLanguage();

    QListWidget* m_list;
    QPushButton* m_select;
    bool m_updating = false;
};

} // namespace qvx

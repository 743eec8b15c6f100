/*
 * Declares the settings MDI child: one check list, rebuilt on a language change and rechecked from
 * the stored options on activation.
 */
#pragma once
// The settings window: nine on/off options, each click written at once.

#include "ui/app/MdiChild.h"
#include "ui/app/WindowRegistry.h"

class QListWidget;
class QListWidgetItem;

namespace qvx {

class TMDIChildSettings : public MdiChild {
    Q_OBJECT
public:
    explicit TMDIChildSettings(QWidget* parent = nullptr);
    static WindowKind windowKind();

    LangTable langTable() const override;
    QString languageFlag() const override { return QStringLiteral("CreateLanguageSettings"); }
    void FormChangeLanguage() override;

protected:
    void FormActivate() override;

private:
    void loadChecks();
    void CheckListBox1ClickCheck(QListWidgetItem* item);

    QListWidget* m_list;
    // True while the window sets checks itself, so the click handler writes nothing.
    bool m_loading = false;
};

} // namespace qvx

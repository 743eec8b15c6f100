#pragma once
// The language window: every language of the `lng` table, exactly one checked; Select makes it
// current for the main window and every open child window at once.

#include "ui/app/MdiChild.h"
#include "ui/app/WindowRegistry.h"

class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace qvx {

class TMDILanguage : public MdiChild {
    Q_OBJECT
public:
    explicit TMDILanguage(QWidget* parent = nullptr);
    static WindowKind windowKind();

    LangTable langTable() const override;
    QString languageFlag() const override { return QStringLiteral("CreateLanguageLanguage"); }
    void FormChangeLanguage() override;

    void Button1Click(); // Select
    // The line Select makes current; shared by every language window.
    static int chosenIndex();

protected:
    void FormActivate() override;

private:
    void itemChanged(QListWidgetItem* item);

    QListWidget* m_list;
    QPushButton* m_select;
    bool m_updating = false;
};

} // namespace qvx

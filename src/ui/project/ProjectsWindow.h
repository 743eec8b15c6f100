#pragma once
// The projects window: the project files of the user folder as a check list, Select, and Create
// with a name box.

#include "ui/app/MdiChild.h"
#include "ui/app/WindowRegistry.h"

class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace qvx {

class ProjectNameEdit;

class ProjectsWindow : public MdiChild {
    Q_OBJECT
public:
    explicit ProjectsWindow(QWidget* parent = nullptr);
    static WindowKind windowKind();
    static LangTable texts();
    // Seeds this window's texts now when Main/CreateLanguageProjects says so.
    static void seedTextsIfFlagged();

    LangTable langTable() const override { return texts(); }
    QString languageFlag() const override { return QStringLiteral("CreateLanguageProjects"); }
    void FormChangeLanguage() override;

protected:
    void FormActivate() override;

private:
    static QString noProjectsText();
    void selectProject();
    void createProject();
    void fillList();
    void projectChecked(QListWidgetItem* item);
    void makeCurrent(int row);

    QListWidget* m_projects;
    QPushButton* m_selectButton;
    QPushButton* m_createButton;
    ProjectNameEdit* m_name;
    QString m_prompt; // the prompt the name box shows
    bool m_filling = false;
};

} // namespace qvx

#pragma once
// The projects window: the project files of the user folder as a check list, Select, and Create
// with a name box.

#include "ui/app/MdiChild.h"
#include "ui/app/WindowRegistry.h"

#include <QLineEdit>

class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace qvx {

// The new-name box: letters and "_" always, digits only after some text that is not selected, so
// a typed name never begins with a digit. A click selects the whole text. Pasting is not filtered.
class ProjectNameEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit ProjectNameEdit(QWidget* parent = nullptr);
    static bool acceptsKey(QChar c, bool hasText, bool hasSelection);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
};

class TMDIChildProjects : public MdiChild {
    Q_OBJECT
public:
    explicit TMDIChildProjects(QWidget* parent = nullptr);
    static WindowKind windowKind();
    static LangTable texts();
    // Seeds this window's texts now when Main/CreateLanguageProjects says so.
    static void seedTextsIfFlagged();

    LangTable langTable() const override { return texts(); }
    QString languageFlag() const override { return QStringLiteral("CreateLanguageProjects"); }
    void FormChangeLanguage() override;

    void Button1Click(); // Select
    void Button2Click(); // Create

protected:
    void FormActivate() override;

private:
    static QString noProjectsText();
    void fillList();
    void itemChanged(QListWidgetItem* item);
    void makeCurrent(int row);

    QListWidget* m_list;
    QPushButton* m_select;
    QPushButton* m_create;
    ProjectNameEdit* m_name;
    QString m_prompt; // the prompt the name box shows
    bool m_filling = false;
};

} // namespace qvx

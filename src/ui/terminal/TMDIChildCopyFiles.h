#pragma once
// "Copy files to MetaTrader": copies project files (.set files of the exports, files added from
// terminals) into the folders of one or more MetaTrader installations, each into the subfolder
// where its terminal expects it.

#include "core/base/FileSearch.h"
#include "core/terminal/TargetFolderLists.h"
#include "ui/app/MdiChild.h"
#include "ui/app/WindowRegistry.h"

class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace qvx {

class TMDIChildCopyFiles : public MdiChild {
    Q_OBJECT
public:
    explicit TMDIChildCopyFiles(QWidget* parent = nullptr);
    static WindowKind windowKind();

    LangTable langTable() const override;
    QString languageFlag() const override { return QStringLiteral("CreateLanguageCopyFiles"); }
    void FormChangeLanguage() override;

    const TargetFolderLists& folderLists() const { return m_lists; }

protected:
    void FormActivate() override;
    bool FormClose() override;

private:
    void Button1Click(); // Add Path
    void Button5Click(); // AppData
    void Button9Click(); // Delete
    void Button6Click(); // Search...
    void Button3Click(); // mark all folders
    void Button4Click(); // unmark all folders
    void Button7Click(); // check all files
    void Button8Click(); // uncheck all files
    void Button2Click(); // Copy Files
    void ComboBox1Change();
    void ComboBox2Change();
    void folderChecked(QListWidgetItem* item);
    void fileChecked(QListWidgetItem* item);

    void addUserFolder(const QString& root);
    void setAllFileChecks(bool checked);
    void Redraw();
    void SelectFiles();
    void fillUserBox();

    QWidget* m_panel = nullptr;
    QLabel* m_label1 = nullptr;
    QComboBox* m_users = nullptr;      // ComboBox1
    QComboBox* m_categories = nullptr; // ComboBox2
    QListWidget* m_folders = nullptr;  // CheckListBox1
    QListWidget* m_files = nullptr;    // CheckListBox2
    QPushButton* m_buttons[10] = {};   // Button1..Button9 by number

    TargetFolderLists m_lists;
    QList<FoundFile> m_listed;
    QString m_runningUser;
    QString m_chosenUser;
    bool m_filling = false; // lists and boxes are being filled by the window itself
};

} // namespace qvx

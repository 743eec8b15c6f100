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

class CopyFilesWindow : public MdiChild {
    Q_OBJECT
public:
    explicit CopyFilesWindow(QWidget* parent = nullptr);
    static WindowKind windowKind();

    LangTable langTable() const override;
    QString languageFlag() const override { return QStringLiteral("CreateLanguageCopyFiles"); }
    void FormChangeLanguage() override;

    const TargetFolderLists& folderLists() const { return m_lists; }

protected:
    void FormActivate() override;
    bool FormClose() override;

private:
    void addPath();
    void addAppDataPath();
    void deleteFolder();
    void searchFolders();
    void markAllFolders(bool marked);
    void copyFiles();
    void userChosen();
    void categoryChosen();
    void folderChecked(QListWidgetItem* item);
    void fileChecked(QListWidgetItem* item);

    void addUserFolder(const QString& root);
    void setAllFileChecks(bool checked);
    void drawFolders();
    void listFiles();
    void fillUserBox();

    QWidget* m_panel = nullptr;
    QLabel* m_userLabel = nullptr;
    QComboBox* m_users = nullptr;
    QComboBox* m_categories = nullptr;
    QListWidget* m_folders = nullptr;
    QListWidget* m_files = nullptr;
    QPushButton* m_addPathButton = nullptr;
    QPushButton* m_copyButton = nullptr;
    QPushButton* m_markAllButton = nullptr;
    QPushButton* m_unmarkAllButton = nullptr;
    QPushButton* m_appDataButton = nullptr;
    QPushButton* m_searchButton = nullptr;
    QPushButton* m_checkAllFilesButton = nullptr;
    QPushButton* m_uncheckAllFilesButton = nullptr;
    QPushButton* m_deleteButton = nullptr;

    TargetFolderLists m_lists;
    QList<FoundFile> m_listed;
    QString m_runningUser;
    QString m_chosenUser;
    bool m_filling = false; // lists and boxes are being filled by the window itself
};

} // namespace qvx

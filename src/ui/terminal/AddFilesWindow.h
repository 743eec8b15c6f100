#pragma once
// "Add files from Terminal to DataBase": takes files out of a MetaTrader installation into the
// project's Terminal/ folder and its files table. A file whose place in the terminal cannot be
// told from its path is placed by asking for the target folder.

#include "ui/app/MdiChild.h"
#include "ui/app/WindowRegistry.h"

#include <optional>

class QComboBox;
class QEventLoop;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace qvx {

class AddFilesWindow : public MdiChild {
    Q_OBJECT
public:
    explicit AddFilesWindow(QWidget* parent = nullptr);
    static WindowKind windowKind();

    LangTable langTable() const override;
    QString languageFlag() const override { return QStringLiteral("CreateLanguageAddFiles"); }
    void FormChangeLanguage() override;

    bool isSettingsMode() const { return m_settingsMode; }
    bool isAskingFolder() const { return m_waitLoop != nullptr; }

signals:
    // The target-folder question is shown and waits for its "Add".
    void targetFolderAsked(const QString& fileName);

protected:
    void FormActivate() override;
    bool FormClose() override;

private:
    void chooseFolder(const QString& root);
    void chooseAnyFolder();
    void chooseAppDataFolder();
    void addFiles();
    void toggleSettings();
    void depthChosen();
    void fileLineChecked(QListWidgetItem* item);
    void targetLineChecked(QListWidgetItem* item);

    void listLastDir();
    std::optional<int> askTargetFolder(const QString& fileName);
    void enableFileMode(bool enabled);

    QWidget* m_mainPanel = nullptr;
    QWidget* m_targetPanel = nullptr;
    QListWidget* m_list = nullptr;
    QListWidget* m_targetList = nullptr;
    QLabel* m_askedFile = nullptr;
    QComboBox* m_depth = nullptr;
    QPushButton* m_folderButton = nullptr;
    QPushButton* m_addButton = nullptr;
    QPushButton* m_appDataButton = nullptr;
    QPushButton* m_settingsButton = nullptr;
    QPushButton* m_targetAddButton = nullptr;

    bool m_settingsMode = false;
    bool m_filling = false;
    QStringList m_sources;            // the files being added, for the target-folder question
    QEventLoop* m_waitLoop = nullptr; // set while the target-folder question waits
    bool m_waitCancelled = false;
};

} // namespace qvx

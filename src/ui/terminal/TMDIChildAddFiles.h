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

class TMDIChildAddFiles : public MdiChild {
    Q_OBJECT
public:
    explicit TMDIChildAddFiles(QWidget* parent = nullptr);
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
    void Button1Click(); // Folder
    void Button3Click(); // AppData
    void Button2Click(); // Add
    void Button4Click(); // Settings / OK
    void ComboBox1Change();
    void fileLineChecked(QListWidgetItem* item);
    void panelLineChecked(QListWidgetItem* item);

    void chooseFolder(const QString& root);
    void listLastDir();
    std::optional<int> SelectFolder(const QString& fileName);
    void enableFileMode(bool enabled);

    QWidget* m_mainPanel = nullptr;     // GridPanel1
    QWidget* m_sidePanel = nullptr;     // GridPanel3
    QListWidget* m_list = nullptr;      // CheckListBox1
    QListWidget* m_panelList = nullptr; // CheckListBox2
    QLabel* m_askedFile = nullptr;
    QComboBox* m_depth = nullptr;      // ComboBox1
    QPushButton* m_folder = nullptr;   // Button1
    QPushButton* m_add = nullptr;      // Button2
    QPushButton* m_appData = nullptr;  // Button3
    QPushButton* m_settings = nullptr; // Button4
    QPushButton* m_panelAdd = nullptr; // Button6

    bool m_settingsMode = false;
    bool m_filling = false;
    QStringList m_sources;            // the files being added, for the target-folder question
    QEventLoop* m_waitLoop = nullptr; // set while the target-folder question waits
    bool m_waitCancelled = false;
};

} // namespace qvx

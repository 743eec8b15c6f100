#pragma once
// The tables editor: any of six tables of the settings database or of the current project shown
// raw in a grid, where the user edits cells, deletes rows, marks or unmarks every row and arranges
// the columns. Every change goes to the table at once; each table keeps its own column layout in
// the project folder.

#include "ui/app/MdiChild.h"
#include "ui/app/WindowRegistry.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace qvx {

class DataGrid;

class TablesEditor : public MdiChild {
    Q_OBJECT
public:
    explicit TablesEditor(QWidget* parent = nullptr);
    static WindowKind windowKind();

    LangTable langTable() const override;
    QString languageFlag() const override { return QStringLiteral("CreateLanguageBase"); }
    void FormChangeLanguage() override;

    int currentTable() const { return m_current; }
    bool isFieldMode() const { return m_fieldEdit; }

    // Clipboard commands of the grid (Ctrl+X, Ctrl+C, Ctrl+V, Ctrl+A).
    void copySelection();
    void cutSelection();
    void pasteClipboard();
    void selectAll();

protected:
    void FormActivate() override;
    bool FormClose() override;

private:
    void showTableChoice(int index);
    void loadTable(int index);
    void restoreTableLayout();
    void saveTableLayout(int index);
    void applyGridMode();
    bool confirmDelete();
    void deleteSelected();
    void commitPendingEdit();
    void fetchAllRows();

    void tableChosen(int index);
    void deleteRows();
    void deleteAllRows();
    void alignColumns();
    void markAll(bool on);
    void toggleFieldMode();

    QWidget* m_panel;
    DataGrid* m_grid;
    QLabel* m_tableLabel;
    QComboBox* m_tableBox;
    QPushButton* m_deleteButton;
    QPushButton* m_deleteAllButton;
    QPushButton* m_alignButton;
    int m_current = -1;
    bool m_fieldEdit = false;
    bool m_filling = false;
};

} // namespace qvx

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

class TMDIChildBase : public MdiChild {
    Q_OBJECT
public:
    explicit TMDIChildBase(QWidget* parent = nullptr);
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
    void selectComboIndex(int index);
    void SelectData(int index);
    void SetGridParameters();
    void SaveGridParameters(int index);
    void applyGridMode();
    bool confirmDelete();
    void deleteSelected();
    void commitPendingEdit();
    void fetchAllRows();

    void ComboBox1Change(int index);
    void Button1Click();
    void Button4Click();
    void Button5Click();
    void markAll(bool on);
    void DBGridEh1DblClick();

    QWidget* m_panel;
    DataGrid* m_grid;
    QLabel* m_label;
    QComboBox* m_combo;
    QPushButton* m_delete;
    QPushButton* m_deleteAll;
    QPushButton* m_align;
    int m_current = -1;
    bool m_fieldEdit = false;
    bool m_filling = false;
};

} // namespace qvx

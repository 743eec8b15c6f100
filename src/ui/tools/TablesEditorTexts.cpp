/*
 * Holds the tables editor's texts as one constant table of key, English and Russian strings, and
 * maps each line of the table box to the key of its text; tableBoxTextKey reads a fixed key array
 * by index.
 */
#include "ui/tools/TablesEditorTexts.h"

#include "core/table/BaseTables.h"

namespace qvx {

namespace {

const LangText kTexts[] = {
    {"Base.Caption", "Edit tables", "Редактирование таблиц"},
    {"Base.Label1", "Select table", "Выбрать таблицу"},
    {"Base.Button1", "Delete", "Удалить"},
    {"Base.Button4", "Delete All", "Удалить Все"},
    {"Base.Button5", "Align", "Выровнять"},
    {"Base.ComboBox1.Item[0]", "Optimization Data", "Данные Оптимизации"},
    {"Base.ComboBox1.Item[1]", "Strategy Tester Data", "Данные Тестера Стратегий"},
    {"Base.ComboBox1.Item[2]", "Project Files", "Файлы Проекта"},
    {"Base.ComboBox1.Item[3]", "Global Settings", "Основные Настройки"},
    {"Base.ComboBox1.Item[4]", "Project Settings", "Настройки Проекта"},
    {"Base.ComboBox1.Item[5]", "Languages", "Языки"},
};

// One key per table box line, in box order, repeating the Item keys of kTexts; sized by
// kBaseTableCount.
const char* const kTableKeys[kBaseTableCount] = {
    "Base.ComboBox1.Item[0]", "Base.ComboBox1.Item[1]", "Base.ComboBox1.Item[2]",
    "Base.ComboBox1.Item[3]", "Base.ComboBox1.Item[4]", "Base.ComboBox1.Item[5]",
};

} // namespace

LangTable tablesEditorTexts() {
    return kTexts;
}

const char* tableBoxTextKey(int index) {
    // An index that isBaseTableIndex rejects, such as -1, falls back to the default table's key
    // instead of reading outside the array.
    return kTableKeys[isBaseTableIndex(index) ? index : kBaseDefaultIndex];
}

} // namespace qvx

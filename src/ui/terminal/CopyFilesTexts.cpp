/*
 * Holds the copy window's text table and hands it out through copyFilesTexts(). Each row gives a
 * key, an english and a russian text, and on some rows a fourth text as the fallback.
 * CopyFilesWindow looks up most rows by fixed keys. It builds the keys of the hints and of the
 * category lines itself, and it takes the folder header keys from kindHeader.
 */
#include "ui/terminal/CopyFilesTexts.h"

namespace qvx {

namespace {

// Hint keys follow the pattern "CopyFiles.<objectName>.Hint", because FormChangeLanguage builds
// them from each button's objectName, so renaming a control in CopyFilesControls needs the
// matching row renamed here. The ComboBox2 rows 0 to 6 are looked up by index for each category
// line, so the category box shows one line per row up to ProjectFileCategoryCount. The
// CheckListBox1 rows are the folder-group headers drawn by drawFolders. The five "...String" rows
// make up the copy result message.
const LangText kTexts[] = {
    {"CopyFiles.Caption", "Copy files to MetaTrader", "Копирование файлов в MetaTrader"},
    {"CopyFiles.Label1", "Change USER", "Пользователь"},
    {"CopyFiles.Button1", "Add Path", "Папки..."},
    {"CopyFiles.Button9", "Delete", "Удалить"},
    {"CopyFiles.Button6", "Search...", "Поиск..."},
    {"CopyFiles.Button2", "Copy Files", "Копировать"},
    {"CopyFiles.Button1.Hint", "Add another path to install", "Добавить папку для копирования в список"},
    {"CopyFiles.Button2.Hint", "Copy selected files to selected folders",
     "Копировать выбранные файлы в выбранные папки"},
    {"CopyFiles.Button3.Hint", "Select all folders", "Выбрать все папки"},
    {"CopyFiles.Button4.Hint", "Deselect all folders", "Снять выделение со всех папок"},
    {"CopyFiles.Button5.Hint", "Add another path to install from AppData",
     "Добавить папку из AppData в список"},
    {"CopyFiles.Button6.Hint", "Search MetaTrader folders", "Найти папки MetaTrader"},
    {"CopyFiles.Button7.Hint", "Select all files", "Выбрать все файлы", "Select all set files"},
    {"CopyFiles.Button8.Hint", "Deselect all files", "Снять выделение со всех файлов",
     "Deselect all set files"},
    {"CopyFiles.Button9.Hint", "Delete folder from list", "Удалить папку из списка"},
    {"CopyFiles.ComboBox2.Item[0]", "All files", "Все файлы"},
    {"CopyFiles.ComboBox2.Item[1]", "All SET files", "Все SET файлы", "All set files"},
    {"CopyFiles.ComboBox2.Item[2]", "Optimization created SET files", "Созданные SET файлы оптимизации",
     "Optimization set files"},
    {"CopyFiles.ComboBox2.Item[3]", "Compare and Tester created SET files",
     "Созданные Compare и SET файлы тестера", "Compare and Tester set files"},
    {"CopyFiles.ComboBox2.Item[4]", "Strategy Tester created SET files", "Созданные SET файлы тестера",
     "Strategy Tester set files"},
    {"CopyFiles.ComboBox2.Item[5]", "Compare created SET files", "Созданные файлы сравнения Compare",
     "Compare set files"},
    {"CopyFiles.ComboBox2.Item[6]", "All loaded files (Terminal files)",
     "Все загруженные файлы (папка Terminal)"},
    {"CopyFiles.CheckListBox1.Item[0]", " USER FOLDERS:", " ПАПКИ ПОЛЬЗОВАТЕЛЯ:"},
    {"CopyFiles.CheckListBox1.Item[1]",
     " TESTER FOLDERS OF MT4 build before 574:", " ПАПКИ ТЕСТЕРА MT4 до 574 версии:"},
    {"CopyFiles.CheckListBox1.Item[2]",
     " TESTER FOLDERS OF MT4 build after 574:", " ПАПКИ ТЕСТЕРА MT4 после 574 версии:"},
    {"CopyFiles.CheckListBox1.Item[3]", " TESTER FOLDERS OF MT5:", " ПАПКИ ТЕСТЕРА MT5:"},
    {"CopyFiles.CheckListBox1.Item[4]",
     " USER FOLDERS OF MT4 IN APPDATA build before 574:", " ПАПКИ ПОЛЬЗОВАТЕЛЯ MT4 до 574 версии:"},
    {"CopyFiles.CheckListBox1.Item[5]",
     " USER FOLDERS OF MT4 IN APPDATA build after 574:", " ПАПКИ ПОЛЬЗОВАТЕЛЯ MT4 после 574 версии:"},
    {"CopyFiles.CheckListBox1.Item[6]", " USER FOLDERS OF MT5 IN APPDATA:", " ПАПКИ ПОЛЬЗОВАТЕЛЯ MT5:"},
    {"CopyFiles.CheckListBox1.Item[7]",
     " MAIN FOLDERS OF MT4 IN PROGRAM FILES build before 574:", " ГЛАВНЫЕ ПАПКИ MT4 до 574 версии:"},
    {"CopyFiles.CheckListBox1.Item[8]",
     " MAIN FOLDERS OF MT4 IN PROGRAM FILES build after 574:", " ГЛАВНЫЕ ПАПКИ MT4 после 574 версии:"},
    {"CopyFiles.CheckListBox1.Item[9]", " MAIN FOLDERS OF MT5 IN PROGRAM FILES:", " ГЛАВНЫЕ ПАПКИ MT5:"},
    {"CopiedString", "Copied files : ", "Скопировано файлов : "},
    {"ChangedString", "Changed files : ", "Заменено файлов : "},
    {"SelectedString", "Selected files : ", "Выбрано файлов : "},
    {"FoldersString", "Selected folders : ", "Выбрано папок : ", "Selected folders :"},
    {"ResultString", "Result files : ", "Всего файлов : "},
};

} // namespace

// kTexts is a namespace-scope const array, so the table it converts to refers to storage that
// lasts for the whole program.
LangTable copyFilesTexts() {
    return kTexts;
}

} // namespace qvx

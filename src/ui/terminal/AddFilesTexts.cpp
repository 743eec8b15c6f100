/*
 * Holds the add-files window's texts as a static table of key, english and russian text, with a
 * fallback on some entries, handed out whole by addFilesTexts.
 */
#include "ui/terminal/AddFilesTexts.h"

namespace qvx {

namespace {

// The CheckListBox1 items are the file-type options shown in the window's settings mode. The
// window looks them up by fileTypeOptionKey(i) for i below kFileTypeOptionCount, so a line shows
// its text only if that key names an entry here. "AddFiles.Button2" serves both Add buttons.
const LangText kTexts[] = {
    {"AddFiles.Caption", "Add files from Terminal to DataBase", "Добавление файлов в базу проекта",
     "Add files"},
    {"AddFiles.Button1", "Folder", "Папка"},
    {"AddFiles.Button2", "Add", "Добавить"},
    {"AddFiles.Button4", "Settings", "Настройка"},
    {"AddFiles.CheckListBox1.Item[0]", "Find all files *.*", "Искать все файлы *.*"},
    {"AddFiles.CheckListBox1.Item[1]", "Find all experts, scripts, indicators files *.ex4",
     "Искать файлы советников, индикаторов, скриптов *.ex4"},
    {"AddFiles.CheckListBox1.Item[2]", "Find all experts, scripts, indicators files *.mq4",
     "Искать файлы советников, индикаторов, скриптов *.mq4"},
    {"AddFiles.CheckListBox1.Item[3]", "Find all libraries files *.mqh", "Искать файлы библиотек *.mqh"},
    {"AddFiles.CheckListBox1.Item[4]", "Find all templates files *.mqt", "Искать файлы шаблонов *.mqt"},
    {"AddFiles.CheckListBox1.Item[5]", "Find all presets files *.set", "Искать файлы конфигурации *.set"},
    {"AddFiles.CheckListBox1.Item[6]", "Find all libraries files *.dll", "Искать файлы библиотек *.dll"},
    {"AddFiles.CheckListBox1.Item[7]", "Find all files *.dat", "Искать файлы *.dat"},
    {"AddFiles.CheckListBox1.Item[8]", "Find all templates files *.tpl", "Искать файлы шаблонов *.tpl"},
    {"AddFiles.CheckListBox1.Item[9]", "Find all profiles files *.chr", "Искать файлы профилей *.chr"},
    {"AddFiles.CheckListBox1.Item[10]", "Find all profiles files *.wnd", "Искать файлы профилей *.wnd"},
    {"AddFiles.ComboBox1.Hint", "Search depth", "Глубина поиска"},
};

} // namespace

LangTable addFilesTexts() {
    return kTexts;
}

} // namespace qvx

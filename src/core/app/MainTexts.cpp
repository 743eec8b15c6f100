/*
 * Holds the built-in texts for messages and main-menu captions, keyed by name, and serves message
 * texts at run time. CreateMainLanguage writes both tables through WriteLangTables.
 * LoadMessageTexts fills app().messages for one language from a language pack read from the
 * settings file. MessageText reads that map and falls back to the built-in row, so it returns a
 * text even before LoadMessageTexts has run.
 */
#include "core/app/MainTexts.h"

#include "core/app/AppState.h"

namespace qvx {

namespace {

// Each row holds a key, an English text and a Russian text; some rows carry a fourth text, and one
// row has nullptr in place of the Russian text. Spaces at either end of a text are part of it and
// are kept as written.
const LangText kMessages[] = {
    {"headerdb", "DataBase", "База данных"},
    {"headerapp", "Application", "Приложение"},
    {"msgdberror", "DataBase Error!", "Ошибка базы данных!"},
    {"msgproject", "Please select or create project.", "Выберите или создайте новый проект."},
    {"msgrecords", "Please select records.", "Выберите запись."},
    {"msgprojectname", "Please enter project name", "Введите имя нового проекта"},
    {"msgnodata", "There are not any data. Please add reports or clear filter.",
     "Нет данных. Добавьте отчеты или очистите фильтр.", "There are not any data. Please add reports."},
    {"msgsaverep", "Do you want to save html report file?", "Вы хотите сохранить html файл отчета?"},
    {"msgconfirm", "Are you sure? Delete all selected records?", "Вы уверены? Удалить все выбранные записи?"},
    {"msgeditmode", "Deleting is impossible in fields edit mode",
     "Удаление невозможно в режиме редактирования поля."},
    {"msgdataincorrect", "No data or data incorrect.", "Нет данных или данные не корректны."},
    {"msgnotselected", "There are not selected language.", "Вы не выбрали язык."},
    {"msgcurrentproject", " [Project : ", " [Проект : "},
    {"msgnewprojectname", "Enter new project name", "Введите имя нового проекта"},
    {"msgforuser", "For user ", "Для пользователя "},
    {"msgnoavailableprojects", " there are no available projects", " нет доступных проектов."},
    {"msgselectfoldersforcopy", "- [Select folders and files for copy.]", nullptr},
    {"msgselectfolder", "Select folder", "Выберите папку"},
    {"msgallfilesiscopied", "All files is copied! To show the folder?",
     "Все файлы скопированы. Открыть папку?"},
    {"msgfoldersdontchosen", "Folders for copy don't chosen. Please select folders.",
     "Не выбраны папки для копирования. Выберите папки."},
    {"msgfiledontchosen", "Files for copy don't chosen. Please select files.",
     "Не выбраны файлы для копирования. Выберите файлы"},
    {"msgselectfilesforcopy",
     " Select files for copy:", " Выберите файлы для копирования:", " Select SET files for copy:"},
    {"msgnoanydata", "There are not any data for save", "Нет данных для сохранения",
     "There are not any data for save."},
    {"msgapprun", "Application is already run", "Приложение уже запущено"},
    {"msgsaveallrep", "Save all reports from this folder?", "Сохранить все отчеты из этой папки?"},
    {"mainformcaption", "Quorvex for MetaTrader4", "Quorvex для MetaTrader4", "Quorvex for MetaTrader"},
    {"msgsearch", "Search", "Поиск"},
    {"msgfind", "Find", "Найти"},
    {"msgfindtext", "Find text:", "Найти текст:"},
    {"msgfilterinvalid", "This filter expression is not valid and filters nothing.",
     "Это выражение фильтра неверно и ничего не отбирает."},
    {"msgfilenotwritten", "The file %1 could not be written.", "Не удалось записать файл %1."},
    {"msgprojectnametoolong",
     "The file system does not take a project name this long. Please enter a shorter name.",
     "Файловая система не принимает такое длинное имя проекта. Введите имя короче."},
    {"msgcolumnsfilter", "Filter columns", "Отбор столбцов"},
    {"msgshowallcolumns", "Show all", "Показать все"},
    {"msghideemptycolumns", "Hide columns empty in every row in view",
     "Скрыть столбцы, пустые во всех показанных строках"},
};

// Keys name menu positions by index path: Items[i] is a top-level menu and Items[i][j] an entry in
// it. Index paths that are not listed get no text from this table.
const LangText kMainMenu[] = {
    {"MainMenu.Items[0].Caption", "File", "Файл"},
    {"MainMenu.Items[1].Caption", "Control", "Управление"},
    {"MainMenu.Items[2].Caption", "Reports", "Отчеты"},
    {"MainMenu.Items[3].Caption", "Edit", "Редактирование"},
    {"MainMenu.Items[4].Caption", "Settings", "Настройки"},
    {"MainMenu.Items[5].Caption", "Window", "Окно"},
    {"MainMenu.Items[6].Caption", "Help", "Помощь"},
    {"MainMenu.Items[0][0].Caption", "New", "Создать"},
    {"MainMenu.Items[0][1].Caption", "Open", "Открыть"},
    {"MainMenu.Items[0][3].Caption", "Copy Files", "Копировать Файлы"},
    {"MainMenu.Items[0][4].Caption", "Add Files", "Добавить Файлы"},
    {"MainMenu.Items[0][6].Caption", "Exit", "Выход"},
    {"MainMenu.Items[1][0].Caption", "Projects", "Проекты"},
    {"MainMenu.Items[1][1].Caption", "Tables Edit", "Таблицы", "Bases"},
    {"MainMenu.Items[2][0].Caption", "Optimization", "Оптимизация"},
    {"MainMenu.Items[2][1].Caption", "Strategy Tester", "Тестер Стратегий"},
    {"MainMenu.Items[3][0].Caption", "Cut", "Вырезать"},
    {"MainMenu.Items[3][1].Caption", "Copy", "Копировать"},
    {"MainMenu.Items[3][2].Caption", "Paste", "Вставить"},
    {"MainMenu.Items[3][3].Caption", "Select All", "Выделить все"},
    {"MainMenu.Items[4][0].Caption", "Settings", "Настройки"},
    {"MainMenu.Items[4][1].Caption", "Language", "Язык"},
    {"MainMenu.Items[5][0].Caption", "Cascade", "Каскадом"},
    {"MainMenu.Items[5][1].Caption", "Tile Horizontally", "Горизонтально"},
    {"MainMenu.Items[5][2].Caption", "Tile Vertically", "Вертикально"},
    {"MainMenu.Items[5][3].Caption", "Minimaze All", "Свернуть Все"},
    {"MainMenu.Items[5][4].Caption", "Arange All", "Выровнять"},
    {"MainMenu.Items[6][0].Caption", "About", "О Программе"},
};

} // namespace

// Both getters hand out static arrays, which live for the whole program, so the returned tables
// never outlive their rows.
LangTable messageTexts() {
    return kMessages;
}
LangTable mainMenuTexts() {
    return kMainMenu;
}

// Messages and menu captions are written together in one call, messages first.
void CreateMainLanguage() {
    WriteLangTables({messageTexts(), mainMenuTexts()});
}

// The map is cleared first, so texts of an earlier language do not linger. Every key of kMessages
// then gets an entry, whatever the pack gives for it. Menu captions are not put into this map.
void LoadMessageTexts(const QString& language) {
    const LangPack pack = LangPack::load(app().SettingsFile, language);
    app().messages.clear();
    for (const LangText& row : kMessages)
        app().messages.insert(QString::fromUtf8(row.key), pack.text(row));
}

QString MessageText(const char* key) {
    // An empty text counts as absent, whether the key is missing or was loaded empty, and the
    // built-in row is used instead.
    const QString text = app().messages.value(QString::fromUtf8(key));
    if (!text.isEmpty()) return text;
    // A key that is in neither the map nor kMessages gives an empty QString.
    const LangText* row = findLangText(kMessages, key);
    return row ? fallbackText(*row) : QString();
}

} // namespace qvx

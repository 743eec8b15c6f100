#pragma once
// The shared message texts and the main menu captions, seeded at start-up.

#include "core/i18n/LangTable.h"

namespace qvx {

LangTable messageTexts();  // the 26 shared message texts
LangTable mainMenuTexts(); // the main menu captions

// Writes the english rows of both tables, then the russian rows.
void CreateMainLanguage();
// Loads the 26 message texts of `language` into app().messages.
void LoadMessageTexts(const QString& language);
// A message text: the loaded one, or the built-in fallback while none is loaded (start-up).
QString MessageText(const char* key);

} // namespace qvx

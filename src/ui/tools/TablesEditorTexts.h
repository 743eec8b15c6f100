#pragma once
// The tables editor's texts: key, english, russian.

#include "core/i18n/LangTable.h"

namespace qvx {

LangTable tablesEditorTexts();
// The key of the table box's line `index` ("Base.ComboBox1.Item[3]").
const char* tableBoxTextKey(int index);

} // namespace qvx

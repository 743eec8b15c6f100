#pragma once
// The copy window's texts: key, english, russian, fallback.

#include "core/i18n/LangTable.h"

namespace qvx {

LangTable copyFilesTexts();

} // namespace qvx

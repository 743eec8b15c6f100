#pragma once
// The copy window's texts: key, english, russian, fallback.

#include "core/app/LangTable.h"

namespace qvx {

LangTable copyFilesTexts();

} // namespace qvx

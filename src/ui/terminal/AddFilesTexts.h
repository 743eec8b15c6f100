#pragma once
// The add-files window's texts: key, english, russian, fallback.

#include "core/i18n/LangTable.h"

namespace qvx {

LangTable addFilesTexts();

} // namespace qvx

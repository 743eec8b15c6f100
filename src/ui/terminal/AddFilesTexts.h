#pragma once
// The add-files window's texts: key, english, russian, fallback.

#include "core/app/LangTable.h"

namespace qvx {

LangTable addFilesTexts();

} // namespace qvx

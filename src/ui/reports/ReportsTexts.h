#pragma once
// The reports window's texts: key, english, russian, fallback.

#include "core/i18n/LangTable.h"

namespace qvx {

LangTable reportsTexts();
// The count labels of the Save All SET box (seeded by the copy window; looked up only).
LangTable saveAllSetCountTexts();

} // namespace qvx

#pragma once
// The optimization window's texts: key, english, russian, fallback.

#include "core/i18n/LangTable.h"

namespace qvx {

LangTable optimizationTexts();

} // namespace qvx

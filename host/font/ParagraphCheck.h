// What the line breaker accepts: a paragraph whose style runs cover it in order and whose sizes, scales,
// indents and spacing ranges are finite and in range.
#pragma once

#include <string>

#include "font/LineBreaker.h"

namespace host::font {

// Empty when the paragraph is acceptable, otherwise why not.
std::string CheckParagraph(const Paragraph& p);

}  // namespace host::font

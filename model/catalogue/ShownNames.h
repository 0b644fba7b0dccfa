// Names as the user sees them.
#pragma once

#include "base/PMString.h"

namespace corvane::model {

// A name (of a fitting style, a paragraph style, a contents style) as every list, title and message shows
// it: the translation of a name that is a localisation key (the starter styles are stored as keys), then kept
// as it is: no longer translatable, and carrying no key that a list would show in its place.
PMString ShownName(PMString name);

// A text shown or stored as it is (a name the user gave, a text already translated): never looked up as a key.
PMString Untranslatable(PMString text);

}  // namespace corvane::model

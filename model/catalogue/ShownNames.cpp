/*
 * Turns names and texts into fixed display text that is never looked up as a key.
 */
#include "model/catalogue/ShownNames.h"

namespace corvane::model {

PMString ShownName(PMString name) {
    // Translates first, then copies only the characters, so the copy carries no key.
    name.Translate();
    PMString shown(name.GetString());
    shown.SetTranslatable(kFalse);
    return shown;
}

PMString Untranslatable(PMString text) {
    text.SetTranslatable(kFalse);
    return text;
}

}  // namespace corvane::model

// A text of the model as a Qt string, translated as it is shown (a key becomes its translation; a text that is
// translated already, or not translatable, shows as it is).
#pragma once

#include "base/PMString.h"

#include <QString>

namespace host::qtui {

inline QString Translated(PMString text) {
    text.Translate();
    return QString::fromStdString(text.GetString());
}

}  // namespace host::qtui

#include "model/catalogue/ShownNames.h"

namespace corvane::model {

PMString ShownName(PMString name) {
    name.Translate();
    PMString shown(name.GetString());
    shown.SetTranslatable(kFalse);
    return shown;
}

}  // namespace corvane::model

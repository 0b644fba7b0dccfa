#include "model/preferences/UIColorSwatch.h"

#include "objmodel/IDataBase.h"
#include "text/ISwatchList.h"

namespace corvane::model {

UID UIColorSwatch(ISwatchList* swatches, int32 index) {
    PMString name;
    if (!swatches || !ISwatchList::GetUIColor(index, &name, nullptr)) return kInvalidUID;
    if (const UID found = swatches->FindSwatch(name); found.IsValid()) return found;
    IDataBase* db = ::GetDataBase(swatches);
    if (!db) return kInvalidUID;
    UID swatch = kInvalidUID;
    // Refused while undo, redo or a rollback restores exact images: no swatch then.
    if (db->ChangeStartingPoint([&] { swatch = swatches->GetUIColorSwatch(index); }) != kSuccess) return kInvalidUID;
    return swatch;
}

}  // namespace corvane::model

/*
 * Two small helpers over host objects. UIColorSwatch finds the swatch of a UI colour in a swatch
 * list, or makes it without changing the database's modified flag. BroadcastModelChange sends a
 * model change through an object's subject.
 */
#include "model/ModelAccess.h"

#include "db/DataBase.h"
#include "db/Journal.h"
#include "notify/ISubject.h"
#include "text/ISwatchList.h"

namespace pellix {

UID UIColorSwatch(ISwatchList* swatches, int32 index) {
    PMString name;
    // GetUIColor answers false for an index that names no UI colour, so the list is never asked
    // for a name it cannot hold.
    if (!swatches || !ISwatchList::GetUIColor(index, &name, nullptr)) return kInvalidUID;
    if (const UID found = swatches->FindSwatch(name); found.IsValid()) return found;
    IDataBase* db = ::GetDataBase(swatches);
    // No swatch is made while the journal is swapping; the caller gets kInvalidUID.
    if (!db || Journal::IsSwapping()) return kInvalidUID;
    auto* concrete = dynamic_cast<DataBase*>(db);
    // The flag is read before the swatch is made and put back afterwards. On a DataBase the making
    // also runs inside BeginSetup/EndSetup. Making a missing swatch therefore leaves the
    // workspace's modified state as it was.
    const bool16 modified = db->IsModified();
    if (concrete) concrete->BeginSetup();
    const UID swatch = swatches->GetUIColorSwatch(index);
    if (concrete) concrete->EndSetup();
    db->SetModified(modified);
    return swatch;
}

void BroadcastModelChange(IPMUnknown* object, ClassID theChange, PMIID protocol, void* changedBy) {
    InterfacePtr<ISubject> subject(object, UseDefaultIID());
    if (subject) subject->ModelChange(theChange, protocol, changedBy);
}

}  // namespace pellix

#include "model/ModelAccess.h"

#include "app/IDocument.h"
#include "app/IWorkspace.h"
#include "db/DataBase.h"
#include "db/Journal.h"
#include "notify/ISubject.h"
#include "text/IStyles.h"
#include "text/ITextOptions.h"

namespace pellix {

UIDRef WorkspaceOf(IDataBase* db) {
    if (!db) return UIDRef();
    const UID root = db->GetRootUID();
    if (InterfacePtr<IWorkspace> ws(db, root, UseDefaultIID()); ws) return UIDRef(db, root);
    if (InterfacePtr<IDocument> doc(db, root, UseDefaultIID()); doc) return doc->GetDocWorkSpace();
    return UIDRef();
}

UIDList AllParagraphStyles(IDataBase* db) {
    UIDList styles(db);
    InterfacePtr<IStyleGroupManager> manager(WorkspaceOf(db), IID_IPARASTYLEGROUPMANAGER);
    if (!manager) return styles;
    UIDList all(db);
    manager->GetAllStyles(&all);
    const UID root = manager->GetRootStyleUID();
    for (UID uid : all.GetUIDs())
        if (uid != root) styles.Append(uid);
    return styles;
}

int16 CoversAllParagraphStyles(IDataBase* db, const UIDList& listed, int32 kept, int16 stored) {
    if (kept <= 0) return kTrue;
    UIDList all = AllParagraphStyles(db);
    if (all.IsEmpty()) return kTrue;
    if (kept != all.Length()) return stored;
    for (UID uid : all.GetUIDs())
        if (!listed.Contains(uid)) return kFalse;
    return kTrue;
}

UID UIColorSwatch(ISwatchList* swatches, int32 index) {
    PMString name;
    if (!swatches || !ISwatchList::GetUIColor(index, &name, nullptr)) return kInvalidUID;
    if (const UID found = swatches->FindSwatch(name); found.IsValid()) return found;
    IDataBase* db = ::GetDataBase(swatches);
    if (!db || Journal::IsSwapping()) return kInvalidUID;
    auto* concrete = dynamic_cast<DataBase*>(db);
    const bool16 modified = db->IsModified();
    if (concrete) concrete->BeginSetup();
    const UID swatch = swatches->GetUIColorSwatch(index);
    if (concrete) concrete->EndSetup();
    db->SetModified(modified);
    return swatch;
}

void BroadcastModelChange(const UIDRef& object, ClassID theChange, PMIID protocol, void* changedBy) {
    InterfacePtr<ISubject> subject(object, UseDefaultIID());
    if (subject) subject->ModelChange(theChange, protocol, changedBy);
}

}  // namespace pellix

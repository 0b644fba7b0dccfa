#include "model/objects/ModelObjects.h"

#include "objmodel/IDataBase.h"

namespace corvane::model {

IPMUnknown* CreatePersistentObject(IDataBase* db, ClassID cls, PMIID iid) {
    if (!db) return nullptr;
    const UID uid = db->NewUID(cls);
    if (!uid.IsValid()) return nullptr;
    IPMUnknown* object = db->Instantiate(uid, iid);
    // An object that cannot answer the interface is of no use: take it away again.
    if (!object) (void)db->DeleteUID(uid);
    return object;
}

}  // namespace corvane::model

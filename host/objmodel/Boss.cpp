#include "Boss.h"

#include "ObjectModel.h"

#include <algorithm>

Boss* Boss::Create(ClassID cls, IDataBase* db, UID uid) {
    const std::vector<InterfaceImpl>* list = ObjectModel::GetInterfaces(cls);
    if (!list) return nullptr;
    Boss* boss = new Boss();
    boss->fClass = cls;
    boss->fDataBase = db;
    boss->fUID = uid;
    boss->fEntries.reserve(list->size());
    for (const InterfaceImpl& e : *list) {
        const ImplementationFactory* f = ObjectModel::GetFactory(e.impl);
        // An interface whose implementation is not registered (its plug-in is missing) is simply absent.
        if (!f) continue;
        boss->fEntries.push_back(Entry{e.iid, e.impl, f, nullptr});
    }
    // Implementations are created after the entry table is complete, so a constructor may query siblings.
    for (Entry& e : boss->fEntries) e.impl = e.factory->create(boss);
    return boss;
}

Boss::~Boss() = default;

void Boss::Destroy() {
    // Destroy in reverse order of creation; entries are cleared first so late queries answer nil.
    std::vector<Entry> entries;
    entries.swap(fEntries);
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        if (it->impl) it->factory->destroy(it->impl);
    delete this;
}

void Boss::Detach() {
    fDetached = true;
    fDataBase = nullptr;
    fUID = kInvalidUID;
    if (fRefCount <= 0) Destroy();
}

IPMUnknown* Boss::FindImpl(PMIID iid) const {
    if (iid == IID_IUNKNOWN) return const_cast<Boss*>(this);
    for (const Entry& e : fEntries)
        if (e.iid == iid) return e.impl;
    return nullptr;
}

IPMUnknown* Boss::QueryInterface(PMIID iid) const {
    IPMUnknown* p = FindImpl(iid);
    if (p) ++fRefCount;
    return p;
}

void Boss::Release() const {
    if (--fRefCount > 0) return;
    fRefCount = 0;
    // Objects of a database live in its instance cache until it closes or deletes them.
    if (fDataBase == nullptr) const_cast<Boss*>(this)->Destroy();
}

bool Boss::IsPersistent() const {
    return std::any_of(fEntries.begin(), fEntries.end(),
                       [](const Entry& e) { return e.factory->readWrite != nullptr; });
}

#include "Boss.h"

#include "ObjectModel.h"

#include <algorithm>
#include <new>

Boss* Boss::Create(ClassID cls, IDataBase* db, UID uid) {
    const std::vector<InterfaceImpl>* list = ObjectModel::GetInterfaces(cls);
    if (!list) return nullptr;
    static_assert(sizeof(Boss) % alignof(Entry) == 0);
    // One allocation holds the object and room for an entry per interface of its class.
    Boss* boss = new (::operator new(sizeof(Boss) + list->size() * sizeof(Entry))) Boss();
    boss->fClass = cls;
    boss->fDataBase = db;
    boss->fUID = uid;
    for (const InterfaceImpl& e : *list) {
        const ImplementationFactory* f = ObjectModel::GetFactory(e.impl);
        // An interface whose implementation is not registered (its plug-in is missing) is simply absent.
        if (!f) continue;
        new (boss->Entries() + boss->fEntryCount++) Entry{e.iid, e.impl, f, nullptr};
    }
    // Implementations are created after the entry table is complete, so a constructor may query siblings.
    for (size_t i = 0; i < boss->fEntryCount; ++i) {
        Entry& e = boss->Entries()[i];
        e.impl = e.factory->create(boss);
    }
    return boss;
}

Boss::~Boss() = default;

void Boss::Destroy() {
    // Destroy in reverse order of creation; the entries are hidden first so late queries answer nil.
    const size_t count = fEntryCount;
    fEntryCount = 0;
    for (size_t i = count; i-- > 0;)
        if (const Entry& e = Entries()[i]; e.impl) e.factory->destroy(e.impl);
    this->~Boss();
    ::operator delete(static_cast<void*>(this));
}

void Boss::Detach() {
    fDetached = true;
    fDataBase = nullptr;
    fUID = kInvalidUID;
    if (fRefCount <= 0) Destroy();
}

IPMUnknown* Boss::FindImpl(PMIID iid) const {
    if (iid == IID_IUNKNOWN) return const_cast<Boss*>(this);
    for (const Entry& e : GetEntries())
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
    const std::span<const Entry> entries = GetEntries();
    return std::any_of(entries.begin(), entries.end(), [](const Entry& e) { return e.factory->readWrite != nullptr; });
}

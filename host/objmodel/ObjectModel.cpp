#include "ObjectModel.h"

#include "Boss.h"
#include "base/IDHash.h"
#include "objmodel/HostClasses.h"
#include "objmodel/IDataBase.h"
#include "objmodel/PlugInManager.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <map>
#include <unordered_map>

namespace {

struct ClassRecord {
    ClassDecl decl;
    const void* owner = nullptr;
};

struct AddInRecord {
    ClassID target;
    InterfaceImpl entry;
    const void* owner;
};

// One registration of an implementation number: its factory, who registered it and that owner's plug-in ID
// (0 for the host and a test program).
struct Offer {
    const ImplementationFactory* record;
    const void* owner;
    uint32 plugIn;
};

// Identifiers number from their plug-in's prefix: the prefix and the 256 numbers after it are the plug-in's.
constexpr uint32 kPrefixSpan = 0x100;
bool DeclaresPrefix(const Offer& offer, ImplementationID id) {
    return offer.plugIn != 0 && id.Get() >= offer.plugIn && id.Get() - offer.plugIn < kPrefixSpan;
}

// The registration that holds a number offered more than once, whatever the order of loading: the plug-in
// whose prefix the number carries; else the lowest plug-in ID (the host before any plug-in).
bool Outranks(const Offer& a, const Offer& b, ImplementationID id) {
    const bool aOwns = DeclaresPrefix(a, id), bOwns = DeclaresPrefix(b, id);
    if (aOwns != bOwns) return aOwns;
    return a.plugIn < b.plugIn;
}

struct Registry {
    // Every registration of a number; the first of each list is the one in force.
    std::unordered_map<ImplementationID, std::vector<Offer>> offers;
    // Factory records are never freed: bosses point at them, and a boss may outlive its plug-in's
    // registration (it is destroyed later, e.g. when its database closes).
    std::deque<ImplementationFactory> records;
    std::unordered_map<ImplementationID, std::vector<const ImplementationFactory*>> recordsByID;
    std::unordered_map<ClassID, ClassRecord> classes;
    std::vector<AddInRecord> addIns;
    // Resolved interface lists (parents and add-ins merged); cleared when registrations change.
    std::unordered_map<ClassID, std::vector<InterfaceImpl>> resolved;

    const std::vector<InterfaceImpl>* Resolve(ClassID cls, int depth = 0) {
        if (auto it = resolved.find(cls); it != resolved.end()) return &it->second;
        auto c = classes.find(cls);
        if (c == classes.end() || depth > 64) return nullptr;
        std::vector<InterfaceImpl> list;
        if (c->second.decl.parent.IsValid() && c->second.decl.parent != cls) {
            if (auto p = Resolve(c->second.decl.parent, depth + 1)) list = *p;
        }
        auto put = [&list](const InterfaceImpl& e) {
            auto it = std::find_if(list.begin(), list.end(), [&](const InterfaceImpl& x) { return x.iid == e.iid; });
            if (it != list.end())
                *it = e;
            else
                list.push_back(e);
        };
        for (const auto& e : c->second.decl.interfaces) put(e);
        for (const auto& a : addIns)
            if (a.target == cls) put(a.entry);
        return &(resolved[cls] = std::move(list));
    }
};

// Process-wide and never destroyed: objects that outlive a session (or a session never ended before the
// process exits) are destroyed through it.
Registry& Reg() {
    static auto* r = new Registry;
    return *r;
}

}  // namespace

namespace host::objmodel {

PluginResources& HostResources() {
    static auto* r = new PluginResources;  // never destroyed, like the registry
    return *r;
}

void RegisterFactories(const std::vector<ImplementationFactory>& factories, const void* owner) {
    auto& r = Reg();
    const IPlugIn* plugIn = PlugInManager::FindPlugInByOwner(owner);
    const uint32 plugInID = plugIn ? plugIn->GetPluginID().Get() : 0;
    for (const auto& f : factories) {
        auto& known = r.recordsByID[f.id];
        auto it = std::find_if(known.begin(), known.end(), [&f](const ImplementationFactory* x) {
            return x->create == f.create && x->destroy == f.destroy && x->size == f.size && x->readWrite == f.readWrite;
        });
        const ImplementationFactory* record = it != known.end() ? *it : known.emplace_back(&r.records.emplace_back(f));
        auto& offers = r.offers[f.id];
        std::erase_if(offers, [owner](const Offer& o) { return o.owner == owner; });
        const Offer offer{record, owner, plugInID};
        auto at = std::find_if(offers.begin(), offers.end(), [&](const Offer& o) { return Outranks(offer, o, f.id); });
        const bool inForce = at == offers.begin();
        // The same code offered twice is no conflict: either registration makes the same objects.
        if (!offers.empty() && offers.front().record != record)
            std::fprintf(stderr, "warning: implementation 0x%x is offered by plug-in 0x%x and plug-in 0x%x; 0x%x keeps it\n",
                         f.id.Get(), offers.front().plugIn, plugInID, inForce ? plugInID : offers.front().plugIn);
        offers.insert(at, offer);
    }
}

void RegisterResources(const PluginResources& res, const void* owner) {
    for (const auto& c : res.classes) Reg().classes[c.cls] = ClassRecord{c, owner};
    for (const auto& a : res.addIns)
        for (const auto& e : a.interfaces) Reg().addIns.push_back({a.target, e, owner});
    if (!res.strings.empty()) StringTables::Add(res.strings.data(), static_cast<int>(res.strings.size()), owner);
    Reg().resolved.clear();
}

void UnregisterOwner(const void* owner) {
    auto& r = Reg();
    for (auto& [id, offers] : r.offers) std::erase_if(offers, [owner](const Offer& o) { return o.owner == owner; });
    std::erase_if(r.offers, [](const auto& kv) { return kv.second.empty(); });
    std::erase_if(r.classes, [owner](const auto& kv) { return kv.second.owner == owner; });
    std::erase_if(r.addIns, [owner](const AddInRecord& a) { return a.owner == owner; });
    StringTables::RemoveOwner(owner);
    r.resolved.clear();
}

}  // namespace host::objmodel

namespace ObjectModel {

bool IsClassKnown(ClassID cls) { return Reg().classes.count(cls) != 0; }

const std::vector<InterfaceImpl>* GetInterfaces(ClassID cls) { return Reg().Resolve(cls); }

ImplementationID GetImplementation(ClassID cls, PMIID iid) {
    if (auto list = Reg().Resolve(cls))
        for (const auto& e : *list)
            if (e.iid == iid) return e.impl;
    return kInvalidImpl;
}

const ImplementationFactory* GetFactory(ImplementationID impl) {
    auto it = Reg().offers.find(impl);
    return it == Reg().offers.end() || it->second.empty() ? nullptr : it->second.front().record;
}

ClassID GetParentClass(ClassID cls) {
    auto it = Reg().classes.find(cls);
    return it == Reg().classes.end() ? kInvalidClass : it->second.decl.parent;
}

bool IsClassDerivedFrom(ClassID cls, ClassID ancestor) {
    for (int depth = 0; cls.IsValid() && depth < 64; ++depth) {
        if (cls == ancestor) return true;
        cls = GetParentClass(cls);
    }
    return false;
}

const void* GetClassOwner(ClassID cls) {
    auto it = Reg().classes.find(cls);
    return it == Reg().classes.end() ? nullptr : it->second.owner;
}

const void* GetImplementationOwner(ImplementationID impl) {
    auto it = Reg().offers.find(impl);
    return it == Reg().offers.end() || it->second.empty() ? nullptr : it->second.front().owner;
}

std::vector<ClassID> GetClassesWith(PMIID iid) {
    std::vector<ClassID> result;
    for (const auto& kv : Reg().classes)
        if (GetImplementation(kv.first, iid).IsValid()) result.push_back(kv.first);
    std::sort(result.begin(), result.end());
    return result;
}

}  // namespace ObjectModel

IPMUnknown* CreateObject(ClassID cls, PMIID iid) {
    Boss* boss = Boss::Create(cls, nullptr, kInvalidUID);
    if (!boss) return nullptr;
    boss->AddRef();
    IPMUnknown* result = boss->QueryInterface(iid);
    boss->Release();  // frees the boss when it does not answer iid
    return result;
}

ClassID GetClass(const IPMUnknown* obj) {
    Boss* b = obj ? obj->GetBossObject() : nullptr;
    return b ? b->GetClass() : kInvalidClass;
}

IDataBase* GetDataBase(const IPMUnknown* obj) {
    Boss* b = obj ? obj->GetBossObject() : nullptr;
    return b ? b->GetDataBase() : nullptr;
}

UID GetUID(const IPMUnknown* obj) {
    Boss* b = obj ? obj->GetBossObject() : nullptr;
    return b ? b->GetUID() : kInvalidUID;
}

IPMUnknown* InstantiateObject(IDataBase* db, UID uid, PMIID iid) {
    if (!db || !uid.IsValid()) return nullptr;
    return db->Instantiate(uid, iid);
}

namespace ObjectModelDetail {
IPMUnknown* QueryBoss(const Boss* boss, PMIID iid) { return boss ? boss->QueryInterface(iid) : nullptr; }
void AddRefBoss(const Boss* boss) {
    if (boss) boss->AddRef();
}
void ReleaseBoss(const Boss* boss) {
    if (boss) boss->Release();
}
void PreDirtyBoss(Boss* boss, ImplementationID impl) {
    if (boss && boss->GetDataBase()) boss->GetDataBase()->PreDirty(boss, impl);
}
}  // namespace ObjectModelDetail

// Base of every implementation: forwards the IPMUnknown calls to the boss that aggregates it.
#pragma once

#include "IPMUnknown.h"

#include <cstddef>
#include <vector>

class IPMStream;

namespace ObjectModelDetail {
IPMUnknown* QueryBoss(const Boss* boss, PMIID iid);
void AddRefBoss(const Boss* boss);
void ReleaseBoss(const Boss* boss);
void PreDirtyBoss(Boss* boss, ImplementationID impl);
}  // namespace ObjectModelDetail

template <class I>
class CPMUnknown : public I {
public:
    explicit CPMUnknown(IPMUnknown* boss) : fBoss(boss ? boss->GetBossObject() : nullptr) {}
    CPMUnknown(const CPMUnknown&) = delete;
    CPMUnknown& operator=(const CPMUnknown&) = delete;

    IPMUnknown* QueryInterface(PMIID iid) const override { return ObjectModelDetail::QueryBoss(fBoss, iid); }
    void AddRef() const override { ObjectModelDetail::AddRefBoss(fBoss); }
    void Release() const override { ObjectModelDetail::ReleaseBoss(fBoss); }
    Boss* GetBossObject() const override { return fBoss; }

protected:
    // Call before every change of streamed data: records the object's before-image in the open command
    // (so the change can be rolled back and undone) and marks the database modified. Harmless on objects
    // that live in memory only.
    void PreDirty(ImplementationID impl = kInvalidImpl) { ObjectModelDetail::PreDirtyBoss(fBoss, impl); }

    Boss* fBoss;
};

// Factories of implementations. Each plug-in (and the host library itself) keeps its own list, filled by
// static registrars in its source files when the library is loaded.
struct ImplementationFactory {
    ImplementationID id;
    IPMUnknown* (*create)(IPMUnknown* boss);
    void (*destroy)(IPMUnknown* impl);
    size_t size;
    // Persistent implementations only: reads or writes the implementation's data.
    void (*readWrite)(IPMUnknown* impl, IPMStream* stream, ImplementationID id);
};

// Each shared library gets its own copy of this list: the function is hidden from the dynamic linker.
__attribute__((visibility("hidden"))) inline std::vector<ImplementationFactory>& LibraryFactoryList() {
    static std::vector<ImplementationFactory> list;
    return list;
}

namespace ObjectModelDetail {
template <class C>
IPMUnknown* Create(IPMUnknown* boss) {
    return static_cast<IPMUnknown*>(new C(boss));
}
template <class C>
void Destroy(IPMUnknown* impl) {
    delete static_cast<C*>(impl);
}
template <class C>
void ReadWrite(IPMUnknown* impl, IPMStream* s, ImplementationID id) {
    static_cast<C*>(impl)->ReadWrite(s, id);
}
struct FactoryRegistrar {
    explicit FactoryRegistrar(const ImplementationFactory& f) { LibraryFactoryList().push_back(f); }
};
}  // namespace ObjectModelDetail

#define CORVANE_CONCAT2(a, b) a##b
#define CORVANE_CONCAT(a, b) CORVANE_CONCAT2(a, b)

// Registers implementation class `C` under identifier `implID`.
#define CREATE_PMINTERFACE(C, implID)                                                                     \
    static ObjectModelDetail::FactoryRegistrar CORVANE_CONCAT(gFactory_, __LINE__)(ImplementationFactory{ \
        ImplementationID(implID), &ObjectModelDetail::Create<C>, &ObjectModelDetail::Destroy<C>, sizeof(C), nullptr})

// Registers a persistent implementation: `C` has `void ReadWrite(IPMStream*, ImplementationID)`.
#define CREATE_PERSIST_PMINTERFACE(C, implID)                                                                          \
    static ObjectModelDetail::FactoryRegistrar CORVANE_CONCAT(gFactory_, __LINE__)(                                    \
        ImplementationFactory{ImplementationID(implID), &ObjectModelDetail::Create<C>, &ObjectModelDetail::Destroy<C>, \
                              sizeof(C), &ObjectModelDetail::ReadWrite<C>})

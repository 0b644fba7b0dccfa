/*
 * Keeps manual reference counts: each pointer in fItems holds one reference, taken when it enters
 * the list and released when it is cleared out, replaced, or the list is destroyed. A copy adds a
 * reference to every item it shares.
 */
#include "text/AttributeBossList.h"

#include "text/ITextAttr.h"

#include <algorithm>

AttributeBossList::AttributeBossList(const AttributeBossList& other) : fItems(other.fItems) {
    for (const IPMUnknown* p : fItems) p->AddRef();
}

AttributeBossList& AttributeBossList::operator=(const AttributeBossList& other) {
    if (this == &other) return *this;
    // References to the other list's items are taken before Clear, so an item in both lists is not
    // destroyed between its release and its return.
    for (const IPMUnknown* p : other.fItems) p->AddRef();
    Clear();
    fItems = other.fItems;
    return *this;
}

AttributeBossList::~AttributeBossList() { Clear(); }

IPMUnknown* AttributeBossList::QueryBossN(int32 n, PMIID iid) const {
    const IPMUnknown* p = GetBossN(n);
    return p ? p->QueryInterface(iid) : nullptr;
}

const IPMUnknown* AttributeBossList::GetBossN(int32 n) const {
    return n >= 0 && n < CountBosses() ? fItems[static_cast<size_t>(n)] : nullptr;
}

ClassID AttributeBossList::GetClassN(int32 n) const { return ::GetClass(GetBossN(n)); }

// Matches on GetClass, not the stored class, so every opaque attribute matches the opaque class.
const IPMUnknown* AttributeBossList::GetByClassID(ClassID cls) const {
    for (const IPMUnknown* p : fItems)
        if (::GetClass(p) == cls) return p;
    return nullptr;
}

IPMUnknown* AttributeBossList::QueryByClassID(ClassID cls, PMIID iid) const {
    const IPMUnknown* p = GetByClassID(cls);
    return p ? p->QueryInterface(iid) : nullptr;
}

bool AttributeBossList::ContainsClass(ClassID cls) const { return GetByClassID(cls) != nullptr; }

int32 AttributeBossList::CountBossesOfClass(ClassID cls) const {
    return static_cast<int32>(
        std::count_if(fItems.begin(), fItems.end(), [cls](const IPMUnknown* p) { return ::GetClass(p) == cls; }));
}

void AttributeBossList::ApplyAttribute(const IPMUnknown* attr) {
    if (!attr) return;
    // The reference is taken before ClearOverride, so an `attr` that is already in the list
    // survives the release of its old entry.
    attr->AddRef();
    ClearOverride(::GetClass(attr));
    fItems.push_back(attr);
}

void AttributeBossList::AppendAttribute(const IPMUnknown* attr) {
    if (!attr) return;
    attr->AddRef();
    fItems.push_back(attr);
}

// Compacts in place and keeps the order: clearing class A from [A1, B, A2] leaves [B] and releases
// two references.
bool AttributeBossList::ClearOverride(ClassID cls) {
    bool found = false;
    auto kept = fItems.begin();
    for (const IPMUnknown* p : fItems) {
        if (::GetClass(p) == cls) {
            p->Release();
            found = true;
        } else {
            *kept++ = p;
        }
    }
    fItems.erase(kept, fItems.end());
    return found;
}

void AttributeBossList::Clear() {
    // Taken out before the releases, which may destroy objects; the room is kept for the next use.
    std::vector<const IPMUnknown*> items;
    items.swap(fItems);
    for (const IPMUnknown* p : items) p->Release();
    items.clear();
    // The old storage is swapped back only when no release added items meanwhile.
    if (fItems.empty()) fItems.swap(items);
}

bool operator==(const AttributeBossList& a, const AttributeBossList& b) {
    // The comparison depends on order, so the same attributes in a different order are unequal.
    if (a.fItems.size() != b.fItems.size()) return false;
    for (size_t i = 0; i < a.fItems.size(); ++i)
        if (!TextAttr::AreEqual(a.fItems[i], b.fItems[i])) return false;
    return true;
}

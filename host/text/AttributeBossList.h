// An ordered list of text attribute objects, held by reference. Callers keep it in a
// boost::shared_ptr<AttributeBossList> as the host's commands and queries take it.
//
// ApplyAttribute keeps one attribute per class (a later one of the same class replaces the earlier: the list
// of an apply command); AppendAttribute keeps every object (the result of a compose-scanner query, which may
// list several objects of one class). The list adds a reference to each attribute and releases it when it
// drops the attribute.
#pragma once

#include "objmodel/IPMUnknown.h"

#include <algorithm>
#include <vector>

class AttributeBossList {
public:
    AttributeBossList() = default;
    AttributeBossList(const AttributeBossList& other);
    AttributeBossList& operator=(const AttributeBossList& other);
    ~AttributeBossList();

    int32 CountBosses() const { return static_cast<int32>(fItems.size()); }
    bool IsEmpty() const { return fItems.empty(); }
    // The n-th attribute's interface `iid`, with a reference; nil when n is outside the list or the object
    // does not answer iid.
    IPMUnknown* QueryBossN(int32 n, PMIID iid) const;
    // The n-th attribute's object without a reference (nil outside the list).
    const IPMUnknown* GetBossN(int32 n) const;
    ClassID GetClassN(int32 n) const;
    // The first attribute of class `cls` (interface iid, with a reference); nil when none.
    IPMUnknown* QueryByClassID(ClassID cls, PMIID iid) const;
    const IPMUnknown* GetByClassID(ClassID cls) const;
    bool ContainsClass(ClassID cls) const;
    int32 CountBossesOfClass(ClassID cls) const;

    // Adds `attr` (a reference is taken), replacing every attribute of the same class. Nil is ignored.
    void ApplyAttribute(const IPMUnknown* attr);
    // Adds `attr` at the end even when the class is present already.
    void AppendAttribute(const IPMUnknown* attr);
    // Removes every attribute of class `cls`; false when there was none.
    bool ClearOverride(ClassID cls);
    void Clear();
    // Makes room for `count` attributes in all.
    void Reserve(int32 count) { fItems.reserve(static_cast<size_t>(std::max(count, 0))); }

    // Same classes in the same order with equal values (TextAttr::AreEqual).
    friend bool operator==(const AttributeBossList& a, const AttributeBossList& b);

private:
    std::vector<const IPMUnknown*> fItems;
};

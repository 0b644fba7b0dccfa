// Sections of a document description that plug-ins read. The host's reader knows the keys of the document
// itself (pages, frames, styles, stories ...); a loaded plug-in may take a top-level key of its own by
// providing a description section: a class carrying IServiceProvider for kDescriptionSectionService next to
// IDescriptionSection. The reader builds the document, lets the responders to a new document run, and then
// hands each plug-in its section in the order the description names them. A key that neither the host nor a
// loaded plug-in knows is refused as unknown.
#pragma once

#include "base/CoreTypes.h"
#include "base/UIDRef.h"
#include "objmodel/IPMUnknown.h"

#include <string>
#include <vector>

constexpr PMIID IID_IDESCRIPTIONSECTION{0x700A0001};
constexpr ServiceID kDescriptionSectionService{0x700A0001};

// A value of a description, read-only, as a plug-in reads its section. Every query is total: a value of
// another kind answers false, 0 or empty, and a missing element or member is a value of kind kMissing. Each
// value knows where it stands (`fittingStyles.Body.rules[1].kind`), for messages that name the place.
class DescriptionValue {
public:
    enum Kind { kMissing, kNull, kBoolean, kNumber, kText, kList, kObject };

    DescriptionValue() = default;
    Kind GetKind() const;
    bool IsInteger() const;  // a number without fraction
    bool GetBoolean() const;
    double GetNumber() const;
    std::string GetText() const;
    // The elements of a list or the members of an object; 0 for anything else.
    int32 Count() const;
    // Element `index` of a list, or the value of member `index` of an object.
    DescriptionValue At(int32 index) const;
    // The name of member `index` of an object; empty for anything else.
    std::string KeyAt(int32 index) const;
    // The member `key` of an object.
    DescriptionValue Member(const std::string& key) const;
    // Where the value stands in the description.
    const std::string& Where() const { return fWhere; }
    // The name of a kind, for messages ("an object").
    static const char* KindName(Kind kind);

private:
    friend class DescriptionValueAccess;
    DescriptionValue(const void* node, std::string where) : fNode(node), fWhere(std::move(where)) {}

    const void* fNode = nullptr;  // the reader's own value; nil for a missing one
    std::string fWhere;
};

class IDescriptionSection : public IPMUnknown {
public:
    enum { kDefaultIID = 0x700A0001 };

    // The top-level key of the description that this section reads ("fittingStyles").
    virtual std::string GetSectionName() const = 0;
    // Reads the section into the new document. False, with `message` naming the place and the problem
    // ("fittingStyles.Body.rules[1].kind: no rule kind named \"x\""), refuses the whole description: the
    // document is closed and the reader reports the message.
    virtual bool ReadSection(const UIDRef& document, const DescriptionValue& section, std::string* message) = 0;
};

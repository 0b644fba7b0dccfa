/*
 * Finds the section readers that plug-ins register as services, and hands each top-level key of a
 * description's JSON to the reader that claims that name. A DescriptionValue holds a pointer to
 * one of the reader's JSON nodes and a path naming its place. Its accessors answer a missing
 * value, 0, false or an empty string instead of failing. Its child accessors extend the path, so a
 * plug-in can name where a problem lies. FindPluginSections builds the list that
 * ReadPluginSections then consumes once the document exists.
 */
#include "desc/PluginSections.h"

#include "desc/IDescriptionSection.h"
#include "objmodel/IServiceProvider.h"
#include "objmodel/ObjectModel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

// Makes the values handed to plug-ins from the reader's own JSON values.
class DescriptionValueAccess {
public:
    // The value points into the reader's JSON rather than holding a copy of the node, so that JSON
    // must outlive every value made from it.
    static DescriptionValue Make(const host::desc::Json* node, std::string where) {
        return DescriptionValue(node, std::move(where));
    }
    // Casts the stored node back to the reader's JSON type; a value made with a null node gives
    // null here.
    static const host::desc::Json* NodeOf(const DescriptionValue& value) {
        return static_cast<const host::desc::Json*>(value.fNode);
    }
};

namespace {

using host::desc::Json;

const Json* Node(const DescriptionValue& value) { return DescriptionValueAccess::NodeOf(value); }

}  // namespace

// A null node, as for an absent key or an index out of range, is kMissing; a JSON null that is
// present is kNull.
DescriptionValue::Kind DescriptionValue::GetKind() const {
    const Json* node = Node(*this);
    if (!node) return kMissing;
    if (node->is_null()) return kNull;
    if (node->is_boolean()) return kBoolean;
    if (node->is_number()) return kNumber;
    if (node->is_string()) return kText;
    if (node->is_array()) return kList;
    if (node->is_object()) return kObject;
    return kMissing;
}

// GetNumber answers 0 for anything but a number, so the kind check is what refuses other kinds.
// For example, 3.0 counts as an integer, while 3.5 and infinities do not.
bool DescriptionValue::IsInteger() const {
    const double v = GetNumber();
    return GetKind() == kNumber && std::isfinite(v) && v == std::floor(v);
}

bool DescriptionValue::GetBoolean() const {
    const Json* node = Node(*this);
    return node && node->is_boolean() && node->get<bool>();
}

// A missing value or one of another kind reads as 0, so only GetKind tells a stored 0 from its
// absence.
double DescriptionValue::GetNumber() const {
    const Json* node = Node(*this);
    return node && node->is_number() ? node->get<double>() : 0;
}

std::string DescriptionValue::GetText() const {
    const Json* node = Node(*this);
    return node && node->is_string() ? node->get<std::string>() : std::string();
}

// Counts the items of a list or the members of an object; every other kind counts 0.
int32 DescriptionValue::Count() const {
    const Json* node = Node(*this);
    return node && (node->is_array() || node->is_object()) ? static_cast<int32>(node->size()) : 0;
}

// An index out of range gives a missing value that keeps the parent's path. A list item's path
// gets "[i]" and an object member's gets ".key". For example, index 2 of "layout" gives
// "layout[2]".
DescriptionValue DescriptionValue::At(int32 index) const {
    const Json* node = Node(*this);
    if (!node || index < 0 || index >= Count()) return DescriptionValueAccess::Make(nullptr, fWhere);
    if (node->is_array())
        return DescriptionValueAccess::Make(&(*node)[static_cast<size_t>(index)],
                                            fWhere + "[" + std::to_string(index) + "]");
    const Json::Member& member = (*node->get_object())[static_cast<size_t>(index)];
    return DescriptionValueAccess::Make(&member.second, fWhere + "." + member.first);
}

// Answers an empty string for anything but an object, or for an index out of range.
std::string DescriptionValue::KeyAt(int32 index) const {
    const Json* node = Node(*this);
    if (!node || !node->is_object() || index < 0 || index >= Count()) return {};
    return (*node->get_object())[static_cast<size_t>(index)].first;
}

// The path is extended even when the key is absent or the node is no object, so a message can
// still name the place, such as "styles.font".
DescriptionValue DescriptionValue::Member(const std::string& key) const {
    const Json* node = Node(*this);
    const std::string where = fWhere + "." + key;
    if (!node || !node->is_object()) return DescriptionValueAccess::Make(nullptr, where);
    auto found = node->find(key);
    return DescriptionValueAccess::Make(found == node->end() ? nullptr : &found.value(), where);
}

// Gives words for messages; the final return covers values outside the enumeration.
const char* DescriptionValue::KindName(Kind kind) {
    switch (kind) {
    case kMissing: return "nothing";
    case kNull: return "null";
    case kBoolean: return "true or false";
    case kNumber: return "a number";
    case kText: return "a string";
    case kList: return "a list";
    case kObject: return "an object";
    }
    return "nothing";
}

namespace host::desc {

// Each service class is instantiated only to ask its section name, and that instance is then
// dropped. A class that cannot be made, or that gives an empty name, is skipped. For duplicate
// names, the class found first keeps the name.
std::vector<PluginSection> FindPluginSections() {
    std::vector<PluginSection> sections;
    for (ClassID cls : ObjectModel::FindServices(kDescriptionSectionService)) {
        InterfacePtr<IDescriptionSection> reader(CreateObject2<IDescriptionSection>(cls));
        if (!reader) continue;
        std::string name = reader->GetSectionName();
        const bool taken = std::any_of(sections.begin(), sections.end(), [&](const auto& s) { return s.name == name; });
        if (!name.empty() && !taken) sections.push_back({std::move(name), cls});
    }
    return sections;
}

std::vector<std::string> NamesOf(const std::vector<PluginSection>& sections) {
    std::vector<std::string> names;
    for (const PluginSection& s : sections) names.push_back(s.name);
    return names;
}

// Top-level keys that no plug-in claims are skipped. A fresh reader object is made for each
// section. Reading stops at the first section that fails. If the reader gave no reason, a general
// one naming the key is used. `message` may be null.
bool ReadPluginSections(const Json& root, const std::vector<PluginSection>& sections, const UIDRef& document,
                        std::string* message) {
    for (const auto& item : root.items()) {
        auto section = std::find_if(sections.begin(), sections.end(), [&](const auto& s) { return s.name == item.key(); });
        if (section == sections.end()) continue;
        InterfacePtr<IDescriptionSection> reader(CreateObject2<IDescriptionSection>(section->reader));
        std::string why;
        if (!reader) {
            why = item.key() + ": its plug-in cannot read it";
        } else if (reader->ReadSection(document, DescriptionValueAccess::Make(&item.value(), item.key()), &why)) {
            continue;
        } else if (why.empty()) {
            why = item.key() + ": the section could not be read";
        }
        if (message) *message = why;
        return false;
    }
    return true;
}

}  // namespace host::desc

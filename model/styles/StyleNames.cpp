#include "model/styles/StyleNames.h"

#include "model/catalogue/ShownNames.h"

#include "model/interfaces/IVessaStyle.h"
#include "model/interfaces/IVessaStyleNameTable.h"
#include "model/interfaces/ModelIDs.h"

#include "objmodel/IDataBase.h"

#include <string>

namespace corvane::model {
namespace {

constexpr const char* kNewStyleTextKey = "0xBA400kVessaNewStyleNameKey";

// A translatable string in the user's language (translated once).
PMString Translated(PMString s) {
    s.Translate();
    return s;
}

// The whole number a rest such as " 12" stands for; false when it is no number.
bool ReadNumber(std::string rest, int32* value) {
    const size_t first = rest.find_first_not_of(' ');
    if (first == std::string::npos) return false;
    bool ok = false;
    *value = PMString(rest.substr(first)).GetAsNumber(&ok);
    return ok;
}

}  // namespace

void GenerateName(PMString& name, PMString key) {
    PMString suffix;
    if (key.GetString() == kNewStyleNameKey) {
        suffix = PMString(kNewStyleTextKey, PMString::kTranslateDuringCall);
    } else {
        suffix = " ";
        suffix.Append(Translated(key));
    }
    name = Translated(name);
    name.SetTranslatable(kFalse);
    const int32 at = name.IndexOfString(suffix.GetString());
    if (at < 0 || suffix.IsEmpty()) {
        name.Append(suffix);
        return;
    }
    const int32 end = at + suffix.ByteCount();
    int32 number = 1;
    if (end < name.ByteCount()) {
        int32 read = 0;
        if (ReadNumber(name.GetString().substr(static_cast<size_t>(end)), &read) && read < INT32_MAX) number = read + 1;
        name.Remove(end, name.ByteCount() - end);
    }
    name.Append(" ");
    name.AppendNumber(number);
}

int16 IsDefaultStyleName(const PMString& name) {
    PMString defaultName(kDefaultStyleName);
    if (name.IsTranslated()) defaultName.Translate();
    return name == defaultName ? 1 : 0;
}

NameMatch MatchStyleName(const PMString& name, const PMString& stored) {
    if (name == stored) return NameMatch::kStored;
    return ShownName(name) == ShownName(stored) ? NameMatch::kShown : NameMatch::kNone;
}

namespace {

// Calls `visit(uid, match)` for each style of the table that `name` names, in table order, until it returns
// true: every style is read, so only for what the table's index does not answer.
template <class Visit>
void VisitStylesNamed(const IVessaStyleNameTable& table, const PMString& name, Visit&& visit) {
    IDataBase* db = ::GetDataBase(&table);
    if (!db) return;
    for (int32 i = 0; i < table.GetNumStyles(); ++i) {
        const UID uid = table.GetNthStyle(i);
        InterfacePtr<const IVessaStyle> style(db, uid, UseDefaultIID());
        if (!style) continue;
        const NameMatch match = MatchStyleName(name, style->GetName());
        if (match != NameMatch::kNone && visit(uid, match)) return;
    }
}

}  // namespace

ErrorCode ValidateStyleName(const PMString& name, const UIDRef& workspace, int16 checkExisting, UID renamed) {
    if (name.IsEmpty()) return kEmptyStyleNameError;
    InterfacePtr<const IVessaStyleNameTable> table(workspace, UseDefaultIID());
    if (!workspace.GetDataBase() || !table) return kFailure;
    bool held = false;
    if (checkExisting) {
        // The style the name finds tells, unless it is the renamed style itself: then another may share the name.
        const UID found = table->FindByName(name);
        held = found.IsValid() && found != renamed;
        if (found.IsValid() && found == renamed)
            VisitStylesNamed(*table, name, [&](UID uid, NameMatch) { return held = uid != renamed; });
    }
    if (held) return kPellixStyleNameExistsError;
    if (IsDefaultStyleName(name)) return kSuccess;
    const std::string& text = name.GetString();
    if (name.CharCount() >= 2 && text.front() == '[' && text.back() == ']') return kPellixBracketedStyleNameError;
    return kSuccess;
}

}  // namespace corvane::model

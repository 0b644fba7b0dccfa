// Style names: the default style's name, new names made from a base name and a suffix, and the test of a
// name that a style is to get.
#pragma once

#include "base/PMString.h"
#include "base/UIDRef.h"

class IVessaStyleNameTable;

namespace corvane::model {

// The default style's name, used as it stands.
inline constexpr const char* kDefaultStyleName = "[Default]";
// The key that GenerateName takes for the new-style suffix, and the copy suffix of loaded styles.
inline constexpr const char* kNewStyleNameKey = "NEW";
inline constexpr const char* kCopyStyleNameKey = "0xBA400kVessaCopyStyleNameKey";

// Builds a new name from `name` (translated, then no longer translatable) and a suffix: the new-style text
// for the key "NEW" (no blank before it), otherwise a blank and the key's text. A name that already holds
// the suffix gets a number after it instead ("Body copy" -> "Body copy 1" -> "Body copy 2"); whatever
// follows the suffix is replaced. Existing styles are not looked at.
void GenerateName(PMString& name, PMString key);

// 1 for the default style's name (case-sensitive; a translated name is compared with the translated
// default name), else 0.
int16 IsDefaultStyleName(const PMString& name);

// How a name given by a user, a script or a description names a style whose stored name is `stored`: by that
// very stored name (a key finds the style stored as that key), by the name the style shows ("Fix Runts" finds
// the style stored as its key), or not at all. Both compare case-sensitively: "fix runts" is another name.
enum class NameMatch { kNone, kShown, kStored };
NameMatch MatchStyleName(const PMString& name, const PMString& stored);

// Every look-up of a style by name goes through the table's FindByName (model/styles/StyleNameIndex.h finds
// by MatchStyleName, stored names first), so that scripts, descriptions, the dialogs and the host program find
// the same style.

// Whether `name` may be given to a style of the workspace `workspace` (the object carrying the name table):
// 523 for an empty name, 1 without a database or name table, kPellixStyleNameExistsError when `checkExisting`
// and `name` names a style of the table other than `renamed` (by its stored or its shown name),
// kPellixBracketedStyleNameError for a name of two or more characters in square brackets other than the
// default name; else 0.
ErrorCode ValidateStyleName(const PMString& name, const UIDRef& workspace, int16 checkExisting,
                            UID renamed = kInvalidUID);

// The host's code for an empty name.
inline constexpr ErrorCode kEmptyStyleNameError{523};

}  // namespace corvane::model

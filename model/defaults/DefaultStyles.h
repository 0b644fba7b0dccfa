// The default style "[Default]" with its rules, and the three starter styles that come with it: making
// them, bringing those of older versions up to date, resetting a style's adjustment limits, writing the
// options of the column-hole and runt rules, and removing the rules of one kind from a style. Every change
// goes through the facade's commands, except the renaming of an old starter style.
#pragma once

#include "base/PMReal.h"
#include "base/UIDRef.h"

class IWorkspace;

namespace corvane::model {

// Names of the starter styles (localisation keys, stored as they stand).
inline constexpr const char* kFillColumnHoleProfileName = "0xBA400kFillColumnHoleProfileStringKey";
inline constexpr const char* kFixWidowsStyleName = "0xBA400kFixWidowsPellixStyleStringKey";
inline constexpr const char* kFixOversetsStyleName = "0xBA400kFixOversetsPellixStyleStringKey";

// Gives a workspace without "[Default]" the default style and the starter styles ("[Default]" current);
// in a workspace that has it, renames the old column-hole profile and completes the runt options of the
// widows profile. Failures of single styles, rules or options are not reported.
void CreateDefaultStyles(IWorkspace* workspace);
// Adds the runt and story-overset rules of the default style (an equal rule already there is kept instead)
// and resets the style's adjustment limits.
ErrorCode AddDefaultRulesToStyle(const UIDRef& style);
// Adds each starter style the workspace lacks, with its rules and options; the current style stays.
ErrorCode CreateStarterStyles(IWorkspace* workspace);
// Resets a style's adjustment limits to the defaults (one modify-style command).
ErrorCode SetLimitSettings(const UIDRef& style);
// Writes the options of a column-hole rule; kPellixHoleSizeRangeError when the distance is above the size
// of holes to ignore.
ErrorCode SetFillColumnHolesData(const UIDRef& rule, const PMReal& maxDistance, const PMReal& ignoreAbove);
// Writes the options of a runt rule (measured in characters).
ErrorCode SetShortLastLineOptData(const UIDRef& rule, const PMReal& characters, const PMReal& lineLengthPercent);
// Removes every rule of kind `ruleKind` from the style.
ErrorCode RemoveStyleRulesByClassID(const UIDRef& style, ClassID ruleKind);

}  // namespace corvane::model

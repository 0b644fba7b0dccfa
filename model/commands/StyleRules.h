// A style's rules as a list: listing, emptying and checking them, and telling a persistent style (of a
// workspace database, whose rules are rule objects) from an in-memory one (whose rules are placeholders).
#pragma once

#include "base/UIDRef.h"
#include "model/interfaces/IPellixRule.h"

#include <vector>

class IVessaStyle;

namespace corvane::model {

// The style's rules, in order (none for nil).
std::vector<InterfacePtr<IPellixRule>> RulesOf(const IVessaStyle* style);
// 1 unless the style's object carries the in-memory style implementation; 0 for nil.
int16 IsStylePersistent(const IVessaStyle* style);
// Replaces `rules` by the UIDs of the style's rules, in order (a list of the style's database). 1, leaving
// the list alone, when the reference names no style.
ErrorCode GetRulesInStyle(const UIDRef& style, UIDList& rules);
// Empties a style's rule list: a persistent style's rules are deleted with one delete-rules command; an
// in-memory style's rules are removed from the last to the first (the first refusal stops it).
ErrorCode DeleteStyleRules(IVessaStyle* style);
// 1 for nil, kPellixStyleContainsNoRules for a style without rules, else 0.
ErrorCode VerifyStyleContainsRules(const IVessaStyle* style);

}  // namespace corvane::model

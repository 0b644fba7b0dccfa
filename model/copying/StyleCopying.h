// Copying styles with their rules: from style to style (between workspaces and documents), from a style into
// the style command data and back, and between rules and rule placeholders.
//
// A rule that travels into another workspace keeps its paragraph-style list and all-paragraphs flag: the
// paragraph styles it names are imported from a saved source document (with the styles they depend on) or
// found by name in the target; a rule naming a style the target lacks falls back to all paragraphs.
// These operations change persistent objects or process nested commands: callers run them inside a command.
#pragma once

#include "model/interfaces/ICorvaneFacade.h"

class IPellixStyleCmdData;
class IPellixRuleData;

namespace corvane::model {

// Copies the fields (the name included) and replaces the target's rules by copies of the source's.
ErrorCode CopyStyle(const IVessaStyle* source, IVessaStyle* target, ICorvaneFacade::LoadOptions options);
// Fills command data with a style's fields and a placeholder of each of its rules (without owning style).
ErrorCode CopyStyleToCmdData(const IVessaStyle* style, IPellixStyleCmdData* data);
// Gives a style the command data's fields and rebuilds its rules from the data's placeholders. Placeholders
// that cannot all be made into rules (no kind, equal to one another) fail the copy before anything changes.
ErrorCode CopyCmdDataToStyle(const IPellixStyleCmdData* data, IVessaStyle* style);

// A new placeholder of kind `ruleKind` with the given settings and the options of `optionsFrom` (may be
// nil), with a reference for the caller; nil when it cannot be made.
IPellixRule* CreateRuleDataHolder(ClassID ruleKind, const UIDRef& owningStyle,
                                  const IPellixRule::AttributeList& attributes, const UIDList& paraStyles,
                                  int16 allParaStyles, const IPellixRule* optionsFrom);
// Copies a rule's settings (and, between placeholders, kind and options) into another rule or placeholder.
void CopyRuleDataHolder(const IPellixRule* source, IPellixRule* target);
// The target's options become the source's, when both have options.
void CopyRuleData(const IPellixRule* source, IPellixRule* target);

// The kind a rule stands for: a rule object's class, a placeholder's class-ID data; 0 when none.
ClassID RuleKindOf(const IPellixRule* rule, bool isRuleObject);

}  // namespace corvane::model

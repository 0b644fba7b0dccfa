// Rule placeholders: in-memory rules of no style that stand for a rule of a kind (the kind in their class-ID
// data) with its settings and options. The style command data carries a style's rules as placeholders, and
// copying styles goes through them.
#pragma once

#include "model/interfaces/IPellixRule.h"

class IPellixStyleCmdData;
class IVessaStyle;

namespace corvane::model {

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

// Fills command data with a style's fields and a placeholder of each of its rules (without owning style).
ErrorCode CopyStyleToCmdData(const IVessaStyle* style, IPellixStyleCmdData* data);

}  // namespace corvane::model

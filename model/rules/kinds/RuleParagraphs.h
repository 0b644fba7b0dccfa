// The paragraphs a rule works on within a range: those whose paragraph style the rule covers, in text order.
// The first piece starts at the range's start and every piece ends at the range's end at the latest.
//
// The styles a rule covers: every paragraph when it applies to all paragraph styles; otherwise the styles of
// its list, where a list of one entry stands for that style and, when the entry is a style group, every
// paragraph style inside the group. A rule with an empty list and without the all-styles flag covers nothing.
#pragma once

#include "base/K2Vector.h"
#include "model/interfaces/IPellixRule.h"
#include "text/TextRange.h"

namespace corvane::model {

// 1 when the range has no text model or the rule's one style entry cannot be opened.
CORVANE_MODEL_EXPORT ErrorCode CollectRuleParagraphs(const IPellixRule* rule, const Host::TextRange& range,
                                                     K2Vector<Host::TextRange>& paragraphs);

// Whether the range holds a paragraph the rule works on, found without walking the rest of the range (a story
// rule asks this of the whole story after every repair); false where CollectRuleParagraphs fails.
CORVANE_MODEL_EXPORT bool HasRuleParagraph(const IPellixRule* rule, const Host::TextRange& range);

}  // namespace corvane::model

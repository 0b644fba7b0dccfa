// The rule fix engine: turns a rule's adjustable attributes into step searches over the text of the ranges
// it fixes. Every text change goes through VessaTextStyleHelper with change type 0 (rule fixes), so each
// applied delta is tracked per run and highlighted. The engine opens no command sequence of its own: it runs
// inside the caller's (the runner's abortable sequence per violation).
//
// CPellixRule's members forward here:
//     getAttributeValues            -> corvane::model::GetAttributeValues
//     createAttributeChangeManagers -> corvane::model::CreateAttributeChangeManagers
//     fixTextRange                  -> corvane::model::FixTextRange (with the rule's style and getFixViolationResult)
#pragma once

#include "model/fixengine/AttributeChangeInfoManager.h"
#include "model/interfaces/IPellixRule.h"

#include "base/K2Vector.h"
#include "base/UIDRef.h"
#include "text/TextRange.h"

#include <functional>

class IVessaStyle;

namespace corvane::model {

using FixViolationEvaluator = std::function<IPellixRule::FixViolationResult(const K2Vector<Host::TextRange>&)>;

// The host text attributes one adjustable attribute changes, their strand, and its limits and smallest
// step in the attributes' own units (percent and thousandths of an em converted). The increment is
// (maximum - minimum) / steps, 0 when steps is not above 0. Kinds without text attributes give no classes
// and strand 0; the keep kinds leave limits and increment as passed in.
CORVANE_MODEL_EXPORT ErrorCode GetAttributeValues(const IPellixRule::PellixAttributeInfo& info, ClassID& strand,
                                                  K2Vector<ClassID>& classes, PMReal& minimum, PMReal& maximum,
                                                  PMReal& increment);

// One manager per adjustable attribute, in list order (appended to `managers`), each bounded by the limits
// of `style` (the rule's; nil: unbounded).
CORVANE_MODEL_EXPORT ErrorCode CreateAttributeChangeManagers(const IPellixRule::AttributeList& attributes,
                                                             K2Vector<AttributeChangeInfoManager>& managers,
                                                             const IVessaStyle* style = nullptr);

// One application of every taking-part manager's current step to all runs of the ranges: paragraph
// attributes first, then character attributes, then frame heights. 1 when nothing could be applied or an
// application failed.
CORVANE_MODEL_EXPORT ErrorCode ApplyChangesToText(K2Vector<AttributeChangeInfoManager>& managers,
                                                  const K2Vector<Host::TextRange>& ranges);

// The step search: applies adjustments, asks `evaluate` after each one whether the text now needs more
// room, less room or holds, and narrows the adjustment until the smallest change that fixes the text is
// found. True when the ranges are reported fixed at the end. Not fixed, with nothing changed, without a
// text model, without the style `style`, when the rule cannot say, or when no manager can move in the
// direction the rule asks for: a manager whose limit in that direction is 0 takes no part in the search.
// The search ends in any case: every taking-part manager halves its step after each evaluation.
CORVANE_MODEL_EXPORT bool16 FixTextRange(const K2Vector<Host::TextRange>& ranges,
                                         K2Vector<AttributeChangeInfoManager>& managers, const UIDRef& style,
                                         const FixViolationEvaluator& evaluate);

}  // namespace corvane::model

// One step of one host text attribute on one text run, as a rule fix makes it: the value the run holds
// (automatic leading counted as the leading it gives), moved by the step, held within the attribute's own
// limits and within what the rule's style allows. Both repair engines step through it: the stepping passes
// of the rule kinds (AttributeStepper) and the step search of the fix engine (AttributeChangeInfoManager).
//
// A style's limits hold per run whatever rules and passes contributed: the sum of every rule-fix change of
// the attribute that the run's change tracker records, this step's included, stays within the style's
// minimum and maximum for the attribute. A step never turns round to get there: a run already outside them
// (changed before they were narrowed) keeps its value rather than moving back against the step.
#pragma once

#include "model/interfaces/IPellixRule.h"

#include "base/CoreTypes.h"
#include "base/K2Vector.h"

#include <limits>

class ITextModel;
class IVessaStyle;
class TextAttributeRunIterator;

namespace corvane::model {

// The summed rule-fix change that a run may carry of one attribute, in the attribute's own unit.
struct ChangeBounds {
    double minimum = -std::numeric_limits<double>::infinity();
    double maximum = std::numeric_limits<double>::infinity();
};

// The bounds of the attributes of a record's kind: the style's adjustment limits for the kind, the fixed
// limits of space between paragraphs, or, for a kind with neither (vertical scale), the record's own limits;
// converted into the attributes' unit (percent and thousandths of an em). Unbounded for the keep kinds and
// without a style.
ChangeBounds ChangeBoundsOf(const IPellixRule::PellixAttributeInfo& record, const IVessaStyle* style);
// The bounds a record's changes move a paragraph within: those above, narrowed to the record's own limits (a
// record that only tightens never loosens). The stepping passes and the fix engine alike hold a run's summed
// change there: a search keeps within the record's limits from where it starts, and a later search of the same
// paragraph (a later look) starts from what the earlier ones left. (A frame's height keeps ChangeBoundsOf.)
ChangeBounds StepBoundsOf(const IPellixRule::PellixAttributeInfo& record, const IVessaStyle* style);

// The change-tracker attribute class of an attribute strand (kInvalidClass for any other strand). A walk
// that steps values lists it with the stepped classes, so that every run it gives has one tracker.
ClassID ChangesTrackerClassOf(ClassID strand);

// The classes a walk that steps `classes` of `strand` lists: those classes, the strand's change tracker (so
// that every run has one tracker), and, when leading is stepped, the point size and the auto-leading factor:
// a run of automatic leading then gives one leading throughout, and two stretches of automatic leading with
// different sizes or factors (two paragraphs, a larger word) are each stepped from their own.
K2Vector<ClassID> SteppingWalkClasses(const K2Vector<ClassID>& classes, ClassID strand);

// What a run holds of one attribute, for stepping it: the value (automatic leading counted as the leading it
// gives), the rule-fix change the run's tracker records, and the attribute's own limits (leading: not below 0).
struct HeldValue {
    double value = 0;
    double tracked = 0;
    bool limited = false;
    double lowest = 0, highest = 0;
};

// What the walk's current run holds of `cls` (the walk listing SteppingWalkClasses); 1 when the run has no real
// value of that class or its automatic leading cannot be computed.
ErrorCode HeldValueOf(const TextAttributeRunIterator& run, ClassID cls, ClassID trackerClass, ITextModel* model,
                      HeldValue& held);

// `held` moved by `step` and held within the attribute's limits and within `bounds`.
double SteppedFrom(const HeldValue& held, double step, const ChangeBounds& bounds);

// The value of `cls` on the walk's current run moved by `step` and held within the attribute's limits
// (leading: not below 0) and within `bounds`, given the rule-fix change that the run's tracker (of
// `trackerClass`) records. 1 when the run has no real value of that class or its automatic leading cannot
// be computed.
ErrorCode SteppedValue(const TextAttributeRunIterator& run, ClassID cls, ClassID trackerClass, ITextModel* model,
                       double step, const ChangeBounds& bounds, double& value);

}  // namespace corvane::model

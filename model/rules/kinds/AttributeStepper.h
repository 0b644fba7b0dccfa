// One step of one adjustable attribute (a rule's PellixAttributeInfo record) on a list of paragraphs: the
// repair move that the stepping rule kinds repeat pass after pass.
//
// A numeric record moves every run of its host attributes by the step from the value the run holds (auto
// leading counts as the leading it gives), held within the attribute's own limits and within the change its
// style allows the run in all (model/fixengine/SteppedValue.h). A keep record (keep lines
// together, keep options, keep rows together) is never stepped: it sets the keep values the record carries.
// Every change goes through VessaTextStyleHelper as a rule fix, so it is tracked per run, highlighted and
// removable.
#pragma once

#include "base/K2Vector.h"
#include "model/interfaces/IPellixRule.h"
#include "text/TextRange.h"

#include <functional>
#include <optional>
#include <vector>

class IVessaStyle;

namespace corvane::model {

using Paragraphs = K2Vector<Host::TextRange>;
// Asked after a paragraph has changed: true when the violation is gone.
using FixedTest = std::function<bool()>;

// True when the record is one of the three keep kinds.
bool IsKeepRecord(const IPellixRule::PellixAttributeInfo& record);

// The most steps a record is stepped in: a record of more acts as one of this many, so that the passes that
// step it (half as many as its steps) stay bounded and still reach as far over its range as its steps say.
constexpr double kMostRecordSteps = 1000;

// The record's step as its host attributes count it: (maximum - minimum) / steps, percentages and tracking
// converted, with at most kMostRecordSteps steps; 0 for a record without steps.
CORVANE_MODEL_EXPORT double RecordStep(const IPellixRule::PellixAttributeInfo& record);

// Applies the record to each paragraph in turn, moving numeric attributes by `step` (the record's own step,
// signed by the caller: positive loosens, negative tightens) within the limits of `style` (the rule's). With `testAfterEach`, asks it after every
// paragraph and stops as soon as it answers true; the result is its last answer. Without it (or without
// paragraphs to change) nothing is tested and the result is empty. Neighbouring stretches that get the same
// values are changed together.
CORVANE_MODEL_EXPORT std::optional<bool> StepRecord(const IPellixRule::PellixAttributeInfo& record,
                                                    const IVessaStyle* style, double step, const Paragraphs& paragraphs,
                                                    const FixedTest& testAfterEach = FixedTest());

// One step of one record, signed as StepRecord's.
struct RecordStepMove {
    const IPellixRule::PellixAttributeInfo* record = nullptr;
    double step = 0;
};

// Makes the moves in turn on every paragraph, as StepRecord called for each move leaves the text (to within
// rounding), but changes each stretch once: every run takes the moves one after the other, each from the value
// the moves before it left, and ends on one value per attribute. A keep record sets its values as StepRecord
// does.
CORVANE_MODEL_EXPORT void StepRecordsTogether(const std::vector<RecordStepMove>& moves, const IVessaStyle* style,
                                              const Paragraphs& paragraphs);

// Leaves out the paragraph at an edge of `ruleRange` for the spacing that lies outside it: for a SpaceAfter
// record the last paragraph unless it ends before the rule range does, for a SpaceBefore record the first
// paragraph unless the rule range starts before it.
Paragraphs WithoutEdgeSpacing(const IPellixRule::PellixAttributeInfo& record, const Paragraphs& paragraphs,
                              const Host::TextRange& ruleRange);

}  // namespace corvane::model

#include "model/rules/kinds/SteppingPasses.h"

#include "cmd/ICommand.h"

#include <algorithm>
#include <cmath>

namespace corvane::model {

namespace {

// No attempt runs more passes than a record of 1000 steps needs.
constexpr int32 kMostPasses = 500;

// The number of passes a stepped record of `steps` steps acts in (passes 0 to the number - 1): ceil(steps / 2),
// at most kMostPasses; none for a record of no steps (0, negative, not a number).
int32 PassesOf(double steps) {
    if (!(steps > PMReal::kTolerance)) return 0;
    return static_cast<int32>(std::ceil(std::min((steps - PMReal::kTolerance) / 2.0, double(kMostPasses))));
}

}  // namespace

PassRole SteppedAlike(const IPellixRule::PellixAttributeInfo&) { return PassRole::kStepped; }

bool RunSteppingPasses(const IPellixRule::AttributeList& records, const PassRoleOf& roleOf, const RecordAction& act,
                       const FixedTest& isFixed) {
    int32 passes = 1;
    for (int32 pass = 0; pass < passes; ++pass) {
        for (const IPellixRule::PellixAttributeInfo& record : records) {
            const int32 recordPasses = PassesOf(record.steps.Get());
            const PassRole role = roleOf(record);
            bool acts = false;
            switch (role) {
            case PassRole::kNever: break;
            case PassRole::kFirstPassOnly: acts = pass == 0; break;
            case PassRole::kFirstPassThenStepped: acts = pass == 0 || pass < recordPasses; break;
            case PassRole::kStepped:
                if (pass == 0) passes = std::max(passes, recordPasses);
                acts = pass < recordPasses;
                break;
            }
            if (!acts) continue;
            const std::optional<bool> tested = act(record);
            if (tested ? *tested : isFixed()) return true;
        }
    }
    return false;
}

bool RunPassesInOwnAttempt(const IPellixRule::AttributeList& records, const PassRoleOf& roleOf, const RecordAction& act,
                           const FixedTest& isFixed, const FixedTest& afterRollBack) {
    // The attempt's own abortable sequence: kept when the passes fix the violation, else rolled back (with every
    // change and its change tracking) before the fallback test.
    CmdUtils::AbortableSequence attempt;
    if (RunSteppingPasses(records, roleOf, act, isFixed)) {
        (void)attempt.End();  // ending a sequence keeps its changes whatever it returns
        return true;
    }
    attempt.Abort();
    return afterRollBack();
}

bool TightenThenLoosen(const std::function<bool(int32 direction)>& attempt) {
    for (int32 direction : {-1, 1}) {
        CmdUtils::AbortableSequence sequence;
        if (attempt(direction)) {
            (void)sequence.End();  // ending a sequence keeps its changes whatever it returns
            return true;
        }
    }
    return false;
}

bool TightenThenLoosenRecords(const IPellixRule::AttributeList& records, const IVessaStyle* style,
                              const std::function<PassRoleOf(int32 direction)>& rolesIn, const Paragraphs& paragraphs,
                              const FixedTest& isFixed) {
    return TightenThenLoosen([&](int32 direction) {
        return RunSteppingPasses(
            records, rolesIn(direction),
            [&](const IPellixRule::PellixAttributeInfo& record) {
                double step = RecordStep(record);
                if (direction == -1 || step < -PMReal::kTolerance) step = -step;
                return StepRecord(record, style, step, paragraphs, isFixed);
            },
            isFixed);
    });
}

}  // namespace corvane::model

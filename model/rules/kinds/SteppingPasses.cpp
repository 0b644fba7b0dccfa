#include "model/rules/kinds/SteppingPasses.h"

#include "cmd/ICommand.h"

#include <algorithm>

namespace corvane::model {

namespace {

constexpr double kEpsilon = 1e-8;
// No attempt runs more passes than a record of 1000 steps needs.
constexpr double kMostPasses = 500;

bool ActsInLaterPass(double steps, int32 pass) { return steps - kEpsilon > 2.0 * pass; }

}  // namespace

PassRole SteppedAlike(const IPellixRule::PellixAttributeInfo&) { return PassRole::kStepped; }

bool RunSteppingPasses(const IPellixRule::AttributeList& records, const PassRoleOf& roleOf, const RecordAction& act,
                       const FixedTest& isFixed) {
    double maxPasses = 1.0;
    for (int32 pass = 0; pass == 0 || maxPasses - kEpsilon > pass; ++pass) {
        for (const IPellixRule::PellixAttributeInfo& record : records) {
            const double steps = record.steps.Get();
            const PassRole role = roleOf(record);
            bool acts = false;
            switch (role) {
            case PassRole::kNever: break;
            case PassRole::kFirstPassOnly: acts = pass == 0; break;
            case PassRole::kFirstPassThenStepped: acts = pass == 0 || ActsInLaterPass(steps, pass); break;
            case PassRole::kStepped:
                if (pass == 0 && 2.0 * maxPasses < steps - kEpsilon) maxPasses = std::min(steps * 0.5, kMostPasses);
                acts = ActsInLaterPass(steps, pass);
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
                if (direction == -1 || step < -kEpsilon) step = -step;
                return StepRecord(record, style, step, paragraphs, isFixed);
            },
            isFixed);
    });
}

}  // namespace corvane::model

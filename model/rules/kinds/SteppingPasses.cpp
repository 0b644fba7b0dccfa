#include "model/rules/kinds/SteppingPasses.h"

#include "cmd/ICommand.h"

#include <algorithm>
#include <cmath>

namespace corvane::model {

namespace {

// No attempt runs more passes than a record of the most steps needs.
constexpr int32 kMostPasses = static_cast<int32>(kMostRecordSteps / 2);

// The number of passes a stepped record of `steps` steps acts in (passes 0 to the number - 1): ceil(steps / 2),
// at most kMostPasses; none for a record of no steps (0, negative, not a number).
int32 PassesOf(double steps) {
    if (!(steps > PMReal::kTolerance)) return 0;
    return static_cast<int32>(std::ceil(std::min((steps - PMReal::kTolerance) / 2.0, double(kMostPasses))));
}

}  // namespace

PassRole SteppedAlike(const IPellixRule::PellixAttributeInfo&) { return PassRole::kStepped; }

std::vector<const IPellixRule::PellixAttributeInfo*> SteppingOrder(const IPellixRule::AttributeList& records,
                                                                   const PassRoleOf& roleOf) {
    std::vector<const IPellixRule::PellixAttributeInfo*> order;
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
            if (acts) order.push_back(&record);
        }
    }
    return order;
}

bool RunSteppingPasses(const IPellixRule::AttributeList& records, const PassRoleOf& roleOf, const RecordAction& act,
                       const FixedTest& isFixed) {
    for (const IPellixRule::PellixAttributeInfo* record : SteppingOrder(records, roleOf)) {
        const std::optional<bool> tested = act(*record);
        if (tested ? *tested : isFixed()) return true;
    }
    return false;
}

namespace {

// True when every move of `order` tightens by a step of its own (a numeric record whose step is positive):
// then each move takes room from the text and never gives it back.
bool EveryMoveTightens(const std::vector<const IPellixRule::PellixAttributeInfo*>& order) {
    return std::all_of(order.begin(), order.end(), [](const IPellixRule::PellixAttributeInfo* record) {
        return !IsKeepRecord(*record) && RecordStep(*record) > PMReal::kTolerance;
    });
}

// The moves of the first pass: those before a record moves a second time.
int32 FirstPassMoves(const std::vector<const IPellixRule::PellixAttributeInfo*>& order) {
    int32 moves = 0;
    while (moves < static_cast<int32>(order.size()) &&
           std::find(order.begin(), order.begin() + moves, order[moves]) == order.begin() + moves)
        ++moves;
    return std::max(moves, 1);
}

}  // namespace

bool SearchSteppingPasses(const IPellixRule::AttributeList& records, const PassRoleOf& roleOf, const RecordMoves& move,
                          const FixedTest& isFixed, const Shortfall& shortfall) {
    const std::vector<const IPellixRule::PellixAttributeInfo*> order = SteppingOrder(records, roleOf);
    const auto stepOneByOne = [&] {
        return RunSteppingPasses(
            records, roleOf,
            [&](const IPellixRule::PellixAttributeInfo& record) {
                move({&record});
                return std::optional<bool>();
            },
            isFixed);
    };
    if (!EveryMoveTightens(order)) return stepOneByOne();

    const int32 moves = static_cast<int32>(order.size());
    // Everything the search does, rolled back when the text turns out not to shrink with every move.
    CmdUtils::AbortableSequence search;
    // The text holds the first `kept` moves, which leave the violation; `fixedAt` is the fewest moves known to
    // fix it (moves + 1 while none is known).
    int32 kept = 0, fixedAt = moves + 1;
    double keptShortfall = shortfall();
    double gainPerMove = 0;  // measured over the moves kept last; 0 while unknown
    int32 stride = 1;        // how far a probe reaches when no gain is measured
    while (kept + 1 < fixedAt && kept < moves) {
        int32 probe = kept + 1;
        if (fixedAt <= moves) {
            // Overshot: halving the span between the kept moves and the fixing count.
            probe = kept + (fixedAt - kept) / 2;
        } else if (kept == 0) {
            // First the whole first pass, one move of every record, so that the gain measured is the records'
            // together rather than the first one's.
            probe = FirstPassMoves(order);
        } else if (gainPerMove > 0) {
            // The count the gain so far foretells (the nearest: a last move often gains more than it needs),
            // less one, so that a right guess ends on the move that fixes it without going back; reaching at
            // most twice as far again as the moves kept, since the gain of a move changes as the text tightens.
            const double foretold = std::round(keptShortfall / gainPerMove) - 1;
            probe = kept + std::max(1, static_cast<int32>(std::min(foretold, 2.0 * kept)));
        } else {
            probe = kept + stride;
            stride *= 2;
        }
        probe = std::min({probe, moves, fixedAt - 1});

        CmdUtils::AbortableSequence trial;
        move({order.begin() + kept, order.begin() + probe});
        if (isFixed()) {
            fixedAt = probe;
            if (probe == kept + 1) {
                (void)trial.End();  // ending a sequence keeps its changes whatever it returns
                (void)search.End();
                return true;
            }
            trial.Abort();
            continue;
        }
        const double left = shortfall();
        if (left > keptShortfall) {
            // More moves left more to fit: the text does not shrink with every move, so the search's
            // answer could differ from stepping; step one by one from the start instead.
            trial.Abort();
            search.Abort();
            return stepOneByOne();
        }
        (void)trial.End();
        gainPerMove = (keptShortfall - left) / (probe - kept);
        if (gainPerMove <= 0) stride = std::max(stride, 2 * (probe - kept));
        kept = probe, keptShortfall = left;
    }
    if (kept == moves) {
        (void)search.End();  // every move made and still not fixed, as the passes leave it
        return false;
    }
    // The next move is known to fix it: made again and tested, which composes the text it leaves.
    move({order[kept]});
    const bool fixed = isFixed();
    (void)search.End();
    return fixed;
}

bool RunInOwnAttempt(const std::function<bool()>& passes, const FixedTest& afterRollBack) {
    // The attempt's own abortable sequence: kept when the passes fix the violation, else rolled back (with every
    // change and its change tracking) before the fallback test.
    CmdUtils::AbortableSequence attempt;
    if (passes()) {
        (void)attempt.End();  // ending a sequence keeps its changes whatever it returns
        return true;
    }
    attempt.Abort();
    return afterRollBack();
}

bool RunPassesInOwnAttempt(const IPellixRule::AttributeList& records, const PassRoleOf& roleOf, const RecordAction& act,
                           const FixedTest& isFixed, const FixedTest& afterRollBack) {
    return RunInOwnAttempt([&] { return RunSteppingPasses(records, roleOf, act, isFixed); }, afterRollBack);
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

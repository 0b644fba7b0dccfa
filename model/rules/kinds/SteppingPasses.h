// The stepping passes of a repair attempt: the rule's attribute records are walked pass after pass, each
// acting record moves the text by one of its steps, and the rule tests after every acting record whether the
// violation is gone.
//
// A record of n steps acts in passes 0 to ceil(n / 2) - 1, so over one attempt an attribute moves by about
// half the span between its minimum and maximum; the attempt runs as many passes as its largest record
// needs, at least one. A record of no steps (0, negative, not a number) never acts.
#pragma once

#include "model/interfaces/IPellixRule.h"
#include "model/rules/kinds/AttributeStepper.h"

#include <functional>
#include <vector>

namespace corvane::model {

// How a record takes part in the passes.
enum class PassRole {
    kStepped,               // raises the pass count in pass 0; acts in pass i while its steps exceed 2 i
    kFirstPassOnly,         // acts in pass 0 whatever its steps, never later; leaves the pass count alone
    kFirstPassThenStepped,  // acts in pass 0 whatever its steps, later as kStepped; leaves the pass count alone
    kNever,
};
using PassRoleOf = std::function<PassRole(const IPellixRule::PellixAttributeInfo&)>;
// One move of one record; its answer when it tested the text itself (then no further test is made).
using RecordAction = std::function<std::optional<bool>(const IPellixRule::PellixAttributeInfo&)>;

// Every record stepped alike.
PassRole SteppedAlike(const IPellixRule::PellixAttributeInfo&);

// Runs the passes; true as soon as `act` or `isFixed` (asked after every acting record that did not test
// itself) reports the violation gone, false when the passes are spent. The number of passes is bounded, so
// an absurd step count cannot keep the host busy.
bool RunSteppingPasses(const IPellixRule::AttributeList& records, const PassRoleOf& roleOf, const RecordAction& act,
                       const FixedTest& isFixed);

// The acting records of the passes in the order RunSteppingPasses moves them.
std::vector<const IPellixRule::PellixAttributeInfo*> SteppingOrder(const IPellixRule::AttributeList& records,
                                                                   const PassRoleOf& roleOf);

// Moves that test nothing: one step of each record listed, made in the order listed.
using RecordMoves = std::function<void(const std::vector<const IPellixRule::PellixAttributeInfo*>&)>;
// How far the text is from the violation being fixed while it is not, in a unit that shrinks as the moves
// gain (the overset rule counts the characters no frame holds).
using Shortfall = std::function<double()>;

// The passes' answer and end state, found with a few tests instead of one after every move, for a repair
// whose test costs much more than a move (a story composed whole). Where every move tightens, the text takes
// less room after each, so the moves that fix the violation are those from some count on: the search
// foretells that count from the gain measured so far, tests the count below it and then the count itself,
// and halves the span when it overshoots; the text ends holding exactly the moves stepping would have made
// (moves a trial made beyond them are rolled back). Where a move may loosen or set keeps, or where a test shows
// the text growing with more moves, the passes are stepped one by one as RunSteppingPasses does. The moves
// between two tests are handed to `move` together. When no count fixes it, every move is left made and the
// answer is false, as with the passes.
bool SearchSteppingPasses(const IPellixRule::AttributeList& records, const PassRoleOf& roleOf, const RecordMoves& move,
                          const FixedTest& isFixed, const Shortfall& shortfall);

// The passes (RunSteppingPasses, or whatever `passes` runs) in a repair attempt of their own: kept when they
// fixed the violation; otherwise rolled back, after which `afterRollBack` judges the text as it was. Returns the
// answer that decides the repair.
bool RunInOwnAttempt(const std::function<bool()>& passes, const FixedTest& afterRollBack);
bool RunPassesInOwnAttempt(const IPellixRule::AttributeList& records, const PassRoleOf& roleOf, const RecordAction& act,
                           const FixedTest& isFixed, const FixedTest& afterRollBack);

// The two attempts of a repair that may go either way: tightening (direction -1) and, when that did not fix
// the violation and is rolled back, loosening (+1). Each runs in its own abortable sequence and is kept
// when `attempt` answers true. True when one of them fixed the violation.
bool TightenThenLoosen(const std::function<bool(int32 direction)>& attempt);

// Both attempts over the records: each acting record moves every paragraph by one of its steps, down while
// tightening and up while loosening (a record whose step is negative moves up in both), within the limits
// of `style` (the rule's), and the violation is tested after every paragraph. `rolesIn` gives the records'
// roles for a direction.
bool TightenThenLoosenRecords(const IPellixRule::AttributeList& records, const IVessaStyle* style,
                              const std::function<PassRoleOf(int32 direction)>& rolesIn, const Paragraphs& paragraphs,
                              const FixedTest& isFixed);

}  // namespace corvane::model

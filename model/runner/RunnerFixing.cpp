// Fixing found violations. Each violation gets an abortable command sequence of its own: its rules are asked
// to repair it one after the other until one repair holds; the sequence is then ended, and otherwise
// aborted, which rolls back whatever the tried rules changed, their change trackers included. A repair holds
// when the rule reports the violation fixed, a fresh test of the rule finds it gone, and no paragraph or
// column rule of the style finds a violation in the columns around it, up to the violation's own place, that
// was not there before (a repair that only moves its problem next door, or trades it for another rule's, is
// no repair), nor pushes text out of a story that fitted its frames, as far as the composition tells without
// composing the rest of the story, nor, when a story-overset rule of the style finds the story not fitting, pushes
// more of it out (composing the story to its end, as that rule's own test does). A violation that is gone when its turn comes (an earlier repair removed
// it) is not attempted. A fix-all attempts a story violation only once a look has walked the text without
// keeping a repair (or when no look may follow): a story repair changes every paragraph, so it is made once, on
// text the paragraph and column repairs have settled. A batch of attempts runs inside one named sequence, so
// that it is one undo step. No exception leaves the runner's operations: one that reaches them (a failed
// allocation, the caller's progress observer) has rolled back the attempt it interrupted, a whole fix-all with
// it, and becomes an error code.
#include "model/runner/PellixRuleRunner.h"

#include "model/catalogue/PossibleAttributes.h"
#include "model/catalogue/RuleCatalogue.h"
#include "model/interfaces/IVessaStyle.h"
#include "model/storytext/StoryText.h"

#include "cmd/ICommand.h"
#include "larchmoss/Accessors.h"
#include "layout/ILayoutUtils.h"
#include "layout/IParcel.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <set>
#include <utility>

using namespace corvane::model;

namespace {

// How often a fix-all may look at text its repairs changed. A look's repairs move the text after them (in a
// story longer than its frames, as far as its end), so a look can find what the looks before it left or
// refused on text that has changed since; a fix-all goes on until a look keeps no repair, so that a fresh
// fix-all of the text it leaves finds nothing to do. The bound only stops repairs that undo each other from
// look to look and never settle, so that they cannot keep the host busy. It stands well above what settling takes:
// a long book whose repairs traded violations between seven rules settled only after 52 looks.
constexpr int32 kMaxLooks = 100;

// Why a violation could not be fixed (string keys).
constexpr const char* kNoRecordActsReason = "0xBA400kNoAttributeRecordActsReasonKey";
constexpr const char* kNoRuleParagraphReason = "0xBA400kNoParagraphOfTheRuleStylesReasonKey";
constexpr const char* kNoStepLeftReason = "0xBA400kNoStepWithinTheLimitsReasonKey";
constexpr const char* kStillThereReason = "0xBA400kRepairLeftTheViolationReasonKey";
constexpr const char* kNewViolationsReason = "0xBA400kRepairMadeNewViolationsReasonKey";
constexpr const char* kCouldNotRunReason = "0xBA400kRuleCouldNotRunReasonKey";
constexpr const char* kKeepLongerThanAColumnReason = "0xBA400kKeepLongerThanAColumnReasonKey";
constexpr const char* kMadeTheStoryOversetReason = "0xBA400kRepairMadeTheStoryOversetReasonKey";
constexpr const char* kBroughtBackAFixedOneReason = "0xBA400kRepairBroughtBackAFixedViolationReasonKey";
constexpr const char* kBroughtBackLaterReason = "0xBA400kLaterRepairBroughtItBackReasonKey";
constexpr const char* kBrokeAStoryRuleReason = "0xBA400kRepairBrokeAStoryRuleReasonKey";
constexpr const char* kNotReachedReason = "0xBA400kFixAllEndedBeforeItReasonKey";

using FixResult = PellixRuleRunner::PellixFixResult;

// Gives a variable back the value it had when this was made (or replaced, by the replacement), however the
// scope ends.
template <class T>
class SavedValue {
public:
    explicit SavedValue(T& value) : fValue(value), fSaved(value) {}
    SavedValue(T& value, T replacement) : fValue(value), fSaved(std::exchange(value, std::move(replacement))) {}
    ~SavedValue() { fValue = std::move(fSaved); }
    SavedValue(const SavedValue&) = delete;
    SavedValue& operator=(const SavedValue&) = delete;

private:
    T& fValue;
    T fSaved;
};

// Runs `fix` (a search that fixes what it finds) as one undo step, kept whatever the search returns; an
// exception rolls every fix of it back.
template <class Fix>
ErrorCode FixAllAsOneStep(Fix&& fix) {
    return ErrorUtils::CatchingExceptions([&] {
        CmdUtils::AbortableSequence sequence(PMString("0xBA400kFixAllPellixRuleViolationsSequenceKey"));
        const ErrorCode result = fix();
        (void)sequence.End();  // ending keeps the changes whatever it returns
        return result;
    });
}

bool HoldsAt(const IPellixRule* rule, const Host::TextRange& range) {
    return !rule->IsRangeValid(range) || rule->IsFixed(range, nullptr, nullptr, nullptr);
}

// True while any of the rules that reported a violation on `range` still finds it.
bool StillViolated(const UIDList& rules, const Host::TextRange& range) {
    for (int32 i = 0; i < rules.Length(); ++i) {
        InterfacePtr<IPellixRule> rule(rules.GetRef(i), UseDefaultIID());
        if (rule && !HoldsAt(rule, range)) return true;
    }
    return false;
}

// The column holding the text of a column violation's range.
ParcelKey ColumnHolding(const Host::TextRange& range) {
    InterfacePtr<ITextModel> model = ModelOf(range);
    InterfacePtr<ITextParcelList> list(model ? LayoutUtils::QueryTextParcelList(model, range.Start()) : nullptr);
    return list ? list->GetParcelContaining(IPellixRule::JudgedCharacter(IPellixRule::kColumnRule, range))
                : ParcelKey();
}

// The text a column violation's column holds now (start -1 when the column is gone or the result has none).
RangeData ColumnTextNow(const FixResult& result) {
    InterfacePtr<ITextModel> model = ModelOf(result.range);
    InterfacePtr<ITextParcelList> list(model ? LayoutUtils::QueryTextParcelList(model, result.range.Start()) : nullptr);
    InterfacePtr<IParcelList> parcels(list, UseDefaultIID());
    if (!result.column.IsValid() || !parcels || parcels->GetParcelIndex(result.column) < 0) return RangeData(-1, -1);
    return list->GetParcelTextRange(result.column);
}

// Where a check would now find the violation of a fix result: a column violation where its column's text now
// is (an invalid range when the column holds none), any other where it was found (repairs change attributes,
// never text, so paragraphs and stories keep their places).
Host::TextRange RangeNow(const FixResult& result) {
    if (!result.column.IsValid()) return result.range;
    const RangeData text = ColumnTextNow(result);
    if (text.Start() < 0 || text.End() <= text.Start()) return {};
    return WithoutThreadEnd(Host::TextRange(result.range.GetModel(), text));
}

// Where a column violation's column stands in its text when the column holds no text now (an empty range there);
// an invalid range for any other result.
Host::TextRange EmptyColumnOf(const FixResult& result) {
    const RangeData text = ColumnTextNow(result);
    if (text.Start() < 0 || text.End() > text.Start()) return {};
    return Host::TextRange(result.range.GetModel(), RangeData(text.Start(), text.Start()));
}

// True while a check would find the violation of a fix result.
bool IsThere(const FixResult& result) {
    const Host::TextRange now = RangeNow(result);
    return now.IsValid() && StillViolated(result.rules, now);
}

// The record of an attempt on a found violation, before the attempt.
FixResult RecordOf(const PellixRuleRunner::PellixFindResult& found) {
    FixResult record;
    record.range = found.range;
    record.ruleClass = found.ruleClass;
    record.violation = found.violation;
    record.recommendedFix = found.recommendedFix;
    record.rules = found.rules;
    record.category = found.Category();
    if (record.category == IPellixRule::kColumnRule) record.column = ColumnHolding(found.range);
    return record;
}

// One violation in two records: the same kind in the same column, or on the same range.
bool SameViolation(const FixResult& a, const FixResult& b) {
    if (a.ruleClass != b.ruleClass || !SameStory(a.range, b.range)) return false;
    return a.column.IsValid() || b.column.IsValid() ? a.column == b.column : a.range == b.range;
}

// The columns a repair of `range` may change, by their keys: the column before the first one whose text it
// changes through the column after the one that holds its end, in the range's own thread. The repair changes the
// paragraph holding the range's start, or, with `fromColumnStart`, every paragraph of the column `columnsBefore`
// columns before the one holding that start; the first of them may run into that column from columns before it.
// Empty for text in no column.
std::vector<ParcelKey> ColumnsAround(const Host::TextRange& range, int32 columnsBefore, bool fromColumnStart) {
    InterfacePtr<ITextModel> model = ModelOf(range);
    InterfacePtr<ITextParcelList> list(model ? LayoutUtils::QueryTextParcelList(model, range.Start()) : nullptr);
    if (!list) return {};
    ParcelKey first = list->GetParcelContaining(range.Start());
    if (!first.IsValid()) return {};
    ParcelKey last = list->GetParcelContaining(std::max(range.Start(), range.End() - 1));
    if (!last.IsValid()) last = first;
    for (int32 i = 0; i < columnsBefore; ++i)
        if (const ParcelKey before = list->GetPreviousParcelKey(first); before.IsValid()) first = before;
    const TextIndex columnStart = list->GetParcelTextRange(first).Start();
    const TextIndex changedFrom =
        fromColumnStart && columnStart >= 0 ? std::min(columnStart, range.Start()) : range.Start();
    if (const Host::TextRange paragraph = ParagraphAt(model, changedFrom);
        paragraph.IsValid() && columnStart >= 0 && paragraph.Start() < columnStart)
        if (const ParcelKey opening = list->GetParcelContaining(paragraph.Start()); opening.IsValid()) first = opening;
    // The break before the first changed column is decided again.
    if (const ParcelKey before = list->GetPreviousParcelKey(first); before.IsValid()) first = before;
    if (const ParcelKey after = list->GetNextParcelKey(last); after.IsValid()) last = after;
    std::vector<ParcelKey> columns;
    for (ParcelKey key = first; key.IsValid(); key = list->GetNextParcelKey(key)) {
        columns.push_back(key);
        if (key == last) break;
    }
    return columns;
}

// Where in the main text a repair of `range` can first change the composition: in the main text, where the
// columns around it begin (`columnsStart`); in a footnote or cell, where the column before the one holding its
// reference or anchor begins (the break before that column is decided again). -1 when it is not known.
TextIndex ReadingFrom(ITextModel* model, const Host::TextRange& range, TextIndex columnsStart) {
    StoryThreadInfo thread;
    if (!model || !ThreadAt(model, range.Start(), &thread)) return -1;
    if (thread.ordinal == 0) return columnsStart;
    const TextIndex anchor = ReadingIndexOf(model, range.Start());
    InterfacePtr<ITextParcelList> primary(anchor >= 0 ? LayoutUtils::QueryTextParcelList(model, anchor) : nullptr);
    InterfacePtr<IParcelList> parcels(primary, UseDefaultIID());
    if (!parcels) return -1;
    const int32 at = parcels->GetParcelIndex(primary->GetParcelContaining(anchor));
    if (at < 0) return -1;
    return primary->GetParcelTextStart(parcels->GetParcelKey(std::max(at - 1, 0)));
}

// The characters of the story's primary text that no frame holds (composing the story to its end).
TextIndex OversetCharacters(ITextModel* model) {
    StoryThreadInfo primary;
    if (!model || !ThreadAt(model, 0, &primary) || primary.end <= primary.start) return 0;
    InterfacePtr<ITextParcelList> list(LayoutUtils::QueryTextParcelList(model, primary.end - 1));
    const TextIndex start = list ? list->GetOversetTextStart() : -1;
    return start < 0 ? 0 : primary.end - start;
}

// Where the style's paragraph and column rules find violations in the columns around a repair: paragraph
// starts for a paragraph rule, column places for a column rule. A story rule's repair is judged by its own
// test alone. A repair that makes a violation of another rule where the search has been (trading a hole for a
// runt, which the runt's repair trades back) is no repair either: the two would undo each other in every look.
class Neighbourhood {
public:
    using StoryRulesSeen = PellixRuleRunner::StoryRulesSeen;

    // `seen`, when given, is what the story rules found on the text as it stands (asked again, they would compose
    // the story to its end).
    Neighbourhood(const IPellixRule* rule, const Host::TextRange& range, const StoryRulesSeen* seen = nullptr)
        : fRange(range) {
        if (rule->GetCategory() == IPellixRule::kStoryRule) return;
        const ClassID kind = RuleClassOf(rule);
        fColumns = ColumnsAround(range, RepairColumnsBefore(kind),
                                 rule->GetCategory() == IPellixRule::kColumnRule || RepairWorksFromColumnStart(kind));
        InterfacePtr<ITextModel> model = ModelOf(range);
        InterfacePtr<ITextParcelList> list(model ? LayoutUtils::QueryTextParcelList(model, range.Start()) : nullptr);
        if (!list) return;
        fParcels = InterfacePtr<IParcelList>(list, UseDefaultIID());
        if (fParcels && !fColumns.empty() && ThreadAt(model, range.Start(), &fThread))
            fFirstColumn = fParcels->GetParcelIndex(fColumns.front());
        // The text of the columns as they stand before the repair: paragraphs keep their places when
        // attributes change, so a paragraph rule is asked about the same paragraphs afterwards.
        for (ParcelKey key : fColumns) {
            const RangeData text = list->GetParcelTextRange(key);
            if (text.Start() < 0) continue;
            fStart = fStart < 0 ? text.Start() : std::min(fStart, text.Start());
            fEnd = std::max(fEnd, text.End());
        }
        fReadingFrom = ReadingFrom(model, range, fStart);
        const auto own = std::find(fColumns.begin(), fColumns.end(), list->GetParcelContaining(range.Start()));
        fOwnColumn = static_cast<TextIndex>(own - fColumns.begin());
        fOwnText = IPellixRule::JudgedCharacter(rule->GetCategory(), range);
        // The repaired rule first, then the style's other paragraph and column rules.
        fRules.emplace_back(rule, UseDefaultIID());
        InterfacePtr<IVessaStyle> style(rule->GetPellixStyle(), UseDefaultIID());
        for (int32 i = 0; style && i < style->GetPellixRuleCount(); ++i) {
            InterfacePtr<const IPellixRule> other(style->QueryNthPellixRule(i));
            if (!other || other.get() == rule || other->GetCategory() == IPellixRule::kStoryRule) continue;
            fRules.push_back(std::move(other));
        }
        (void)AnyViolationBehind([this](const Place& place) {
            fBefore.insert(place);
            return false;
        });
        // The story rules, and whether each holds before the repair.
        StoryThreadInfo primary;
        if (!ThreadAt(model, 0, &primary)) return;
        fStory = WithoutThreadEnd(Host::TextRange(model, RangeData(primary.start, primary.end)));
        fSeen = StoryRulesSeen{::GetUID(model), style.get(), {}, -1};
        if (seen && seen->story == fSeen->story && seen->style == fSeen->style) {
            fHeldStoryRules = seen->held;
            fOversetBefore = seen->oversetCharacters;
            return;
        }
        for (int32 i = 0; style && i < style->GetPellixRuleCount(); ++i) {
            InterfacePtr<const IPellixRule> other(style->QueryNthPellixRule(i));
            if (!other || other->GetCategory() != IPellixRule::kStoryRule) continue;
            if (HoldsAt(other, fStory))
                fHeldStoryRules.push_back(std::move(other));
            else if (RuleClassOf(other) == kPellixRuleFixStoryOversetsBoss && fOversetBefore < 0)
                fOversetBefore = OversetCharacters(model);
        }
    }

    // What the story rules found before the repair; nothing when the repair is judged without them.
    std::optional<StoryRulesSeen> SeenBefore() const {
        if (!fSeen) return std::nullopt;
        StoryRulesSeen seen = *fSeen;
        seen.held = fHeldStoryRules;
        seen.oversetCharacters = fOversetBefore;
        return seen;
    }

    // True when the story did not fit before the repair, a rule of the style asks that it fit, and more of its text
    // stands outside its frames now.
    bool PushedMoreOut() const {
        if (fOversetBefore < 0) return false;
        InterfacePtr<ITextModel> model = ModelOf(fRange);
        return model && OversetCharacters(model) > fOversetBefore;
    }

    // A story rule that held before the repair and fails now; nil when none does.
    const IPellixRule* BrokenStoryRule() const {
        const auto broken = std::find_if(fHeldStoryRules.begin(), fHeldStoryRules.end(),
                                         [this](const auto& rule) { return !HoldsAt(rule, fStory); });
        return broken == fHeldStoryRules.end() ? nullptr : broken->get();
    }

    // True when a rule now finds a violation that it did not find before, up to the repaired violation's own
    // paragraph or column. One past them is left to the search, which reaches it next in reading order and
    // repairs it on the text as it then stands.
    bool HasNewViolations() const {
        return AnyViolationBehind([this](const Place& place) { return fBefore.count(place) == 0; });
    }

    // Whether the repair can have changed what a check finds for `result`. The composition changes from the
    // column before the first one whose text the repair changes on (the break before its paragraph is decided
    // again); text before that column stays as it was. A story repair and a story violation are always within
    // reach; text in another thread of the story (footnotes and cells go where their references go) is when its
    // reference or anchor, or its own place in the main text, stands where the main text's composition changes.
    bool Reaches(const FixResult& result) const {
        if (!SameStory(result.range, fRange)) return false;
        if (fFirstColumn < 0 || result.category == IPellixRule::kStoryRule) return true;
        if (result.range.Start() < fThread.start || result.range.Start() >= fThread.end) {
            if (fReadingFrom < 0) return true;
            const TextIndex at = ReadingIndexOf(ModelOf(fRange), result.range.Start());
            return at < 0 || at >= fReadingFrom;
        }
        if (result.column.IsValid()) return fParcels->GetParcelIndex(result.column) >= fFirstColumn;
        return result.range.End() > fStart;
    }

private:
    // A rule (its index in fRules) and where it finds a violation: a paragraph's start, or a column's place in
    // fColumns.
    using Place = std::pair<size_t, TextIndex>;

    // Calls `found` with each place up to the repaired violation's own where a rule, but for the one being
    // repaired there, finds a violation, in reading order, until `found` answers true; whether it did. Places
    // past the violation are never asked about: a rule's question can compose far ahead.
    template <class Found>
    bool AnyViolationBehind(Found&& found) const {
        InterfacePtr<ITextModel> model = ModelOf(fRange);
        if (!model || fColumns.empty()) return false;
        const auto repaired = [&](size_t rule, const Host::TextRange& range) {
            return rule == 0 && (range == fRange || range.Start() == fRange.Start());
        };
        for (TextIndex at = fStart; at >= 0 && at < fEnd;) {
            const Host::TextRange paragraph = ParagraphAt(model, at);
            if (!paragraph.IsValid() || paragraph.End() <= at || paragraph.Start() > fOwnText) break;
            for (size_t rule = 0; rule < fRules.size(); ++rule)
                if (fRules[rule]->GetCategory() == IPellixRule::kParagraphRule && !repaired(rule, paragraph) &&
                    !HoldsAt(fRules[rule], paragraph) && found(Place(rule, paragraph.Start())))
                    return true;
            at = paragraph.End();
        }
        InterfacePtr<ITextParcelList> list(LayoutUtils::QueryTextParcelList(model, fRange.Start()));
        for (size_t place = 0; list && place < fColumns.size() && static_cast<TextIndex>(place) <= fOwnColumn;
             ++place) {
            const RangeData text = list->GetParcelTextRange(fColumns[place]);
            if (text.Start() < 0 || text.End() <= text.Start()) continue;
            const Host::TextRange column(model, text);
            for (size_t rule = 0; rule < fRules.size(); ++rule)
                if (fRules[rule]->GetCategory() == IPellixRule::kColumnRule && !repaired(rule, column) &&
                    !HoldsAt(fRules[rule], column) && found(Place(rule, static_cast<TextIndex>(place))))
                    return true;
        }
        return false;
    }

    Host::TextRange fRange;
    std::vector<ParcelKey> fColumns;
    // The repaired range's thread and parcels, and the place of the first column around it (-1 when the repair
    // can reach anything in the story).
    StoryThreadInfo fThread;
    InterfacePtr<IParcelList> fParcels;
    int32 fFirstColumn = -1;
    std::vector<InterfacePtr<const IPellixRule>> fRules;
    TextIndex fStart = -1;
    TextIndex fEnd = -1;
    // Where in the main text the composition the repair changes begins (-1: not known, everything is in reach).
    TextIndex fReadingFrom = -1;
    // Where the repaired violation stands: the place in fColumns of the column holding its start, and the
    // last text index of its paragraph's start or its column.
    TextIndex fOwnColumn = -1;
    TextIndex fOwnText = -1;
    std::set<Place> fBefore;
    // The characters of the story's primary text no frame held before the repair, when a story-overset rule of the
    // style found it not fitting; -1 otherwise.
    TextIndex fOversetBefore = -1;
    // The story and style the story rules were asked about; nothing when they were not.
    std::optional<StoryRulesSeen> fSeen;
    Host::TextRange fStory;
    std::vector<InterfacePtr<const IPellixRule>> fHeldStoryRules;
};

// True when `result` lies in another thread of the story than `repaired` (footnote or cell text against the main
// text, or two notes or cells) and a reader meets it after the repaired violation: a paragraph or column
// violation, judged by where its reference or its table's anchor stands.
bool AheadInAnotherThread(const FixResult& result, const FixResult& repaired) {
    if (result.category == IPellixRule::kStoryRule || repaired.category == IPellixRule::kStoryRule) return false;
    InterfacePtr<ITextModel> model = ModelOf(repaired.range);
    StoryThreadInfo own, other;
    if (!model || !SameStory(result.range, repaired.range) || !ThreadAt(model, repaired.range.Start(), &own) ||
        !ThreadAt(model, result.range.Start(), &other) || own.start == other.start)
        return false;
    return ReadingIndexOf(model, result.range.Start()) > ReadingIndexOf(model, repaired.range.Start());
}

// True when the repair judged by `around` brought back a violation that the run fixed before in the same look
// (`results`), other than the one it repairs, wherever it lies in the story: two repairs that undo each other
// would otherwise both be kept, and the later one would leave the earlier one's violation. Only this look's
// repairs count: a violation fixed in an earlier look and brought back is found again further on, and what a
// look refuses must not hang on what earlier looks did, or a second fix-all of the same text, which has no
// such history, would decide otherwise. Of another thread's violations, only those a reader meets before the
// repaired one count, as the main text's own (its walk has passed them): one further on is found again by the
// next look like one of an earlier look, and asking about it would compose the story as far as it stands after
// every repair.
bool BringsBackAFixedOne(const std::vector<FixResult>& results, const FixResult& repaired, const Neighbourhood& around,
                         int32 look) {
    return std::any_of(results.begin(), results.end(), [&](const FixResult& r) {
        return r.fixed && r.keptInLook == look && !SameViolation(r, repaired) && around.Reaches(r) &&
               !AheadInAnotherThread(r, repaired) && IsThere(r);
    });
}

// True when the run fixed a violation of the story rule `rule` in the story of `range`.
bool FixedInThisRun(const std::vector<FixResult>& results, const IPellixRule* rule, const Host::TextRange& range) {
    return std::any_of(results.begin(), results.end(), [&](const FixResult& r) {
        return r.fixed && r.category == IPellixRule::kStoryRule && r.ruleClass == ::GetClass(rule) &&
               SameStory(r.range, range);
    });
}

// Credits a kept repair with the violations of failed attempts of the run that it removed on the way. Those of
// another thread that a reader meets after it are left to the end of the run, which finds them gone without
// telling which repair removed them: asking about each would compose the story as far as it stands after every
// repair.
void CreditRemovedOnTheWay(std::vector<FixResult>& results, const FixResult& repaired, const Neighbourhood& around) {
    for (FixResult& r : results) {
        if (r.fixed || SameViolation(r, repaired) || !around.Reaches(r) || AheadInAnotherThread(r, repaired) ||
            IsThere(r))
            continue;
        r.fixed = repaired.fixed;
        r.keptInLook = repaired.keptInLook;
        r.rule = repaired.rule;
        r.reason = PMString();
    }
}

// Whether the story of `range` fits its frames, as far as its composition tells without composing more: unknown
// while a column of its primary text waits to be composed again. A repair that changes the composition as far as
// the story's end leaves it known wherever a test composed that far; one whose change the composer absorbed
// before the end leaves the story as it was.
enum class Fit { kUnknown, kFits, kOverset };
Fit KnownFit(const Host::TextRange& range) {
    InterfacePtr<ITextModel> model = ModelOf(range);
    if (!model) return Fit::kUnknown;
    const TextIndex last = std::max(model->GetPrimaryStoryThreadSpan() - 1, 0);
    InterfacePtr<ITextParcelList> list(LayoutUtils::QueryTextParcelList(model, last));
    if (!list || list->IsAnyDamaged()) return Fit::kUnknown;
    return list->IsOverset() ? Fit::kOverset : Fit::kFits;
}

// True when a record of the rule can move the text: a keep record, or a numeric one with steps to take
// (any number above 0) between limits that are not both zero.
bool AnyRecordActs(const IPellixRule* rule) {
    const IPellixRule::AttributeList& records = rule->GetAttributesToAdjust();
    return std::any_of(records.begin(), records.end(), [](const IPellixRule::PellixAttributeInfo& r) {
        if (r.kind == IPellixRule::KeepLinesTogether || r.kind == IPellixRule::KeepOptions ||
            r.kind == IPellixRule::KeepRowsTogether)
            return true;
        // A record acts in a pass whenever it has steps above 0, a fraction of one step included.
        const double steps = r.steps.Get();
        return std::isfinite(steps) && steps > PMReal::kTolerance && (r.minimum != 0 || r.maximum != 0);
    });
}

// A repair that a look kept: its kind and the place of its violation.
using KeptRepair = std::pair<ClassID, TextIndex>;
std::vector<KeptRepair> KeptInLook(const std::vector<FixResult>& results, int32 look) {
    std::vector<KeptRepair> kept;
    for (const FixResult& r : results)
        if (r.fixed && r.keptInLook == look) kept.emplace_back(r.ruleClass, r.range.Start());
    std::sort(kept.begin(), kept.end());
    return kept;
}

// Appends to `left` the entries of `listed` (what the results from `first` on were settled on) that the settled
// results hold there, so that what is left and what was not fixed are one judgement. The two differ where the last
// look found a violation that was gone when its turn came, with no repair between: a rule that measures composed
// lines can answer from a composition that a rolled-back attempt before it left to compose again, and answer
// otherwise once its own question composed it. Such a violation is not there on the text the run leaves (its
// result is fixed, or it has none), so it is not left either.
void AppendLeft(const std::vector<FixResult>& results, size_t first, const PellixRuleRunner::FindResults& listed,
                PellixRuleRunner::FindResults* left) {
    for (const PellixRuleRunner::PellixFindResult& entry : listed) {
        const FixResult record = RecordOf(entry);
        const bool there = std::any_of(results.begin() + static_cast<std::ptrdiff_t>(first), results.end(),
                                       [&](const FixResult& r) { return !r.fixed && SameViolation(r, record); });
        if (there) left->push_back(entry);
    }
}

// Why the rule's attempt left the violation, as far as the runner can tell from outside the rule.
PMString ReasonRuleFailed(const IPellixRule* rule, const Host::TextRange& range, ErrorCode ran) {
    if (ran == kPellixKeepLongerThanAColumnError) return PMString(kKeepLongerThanAColumnReason);
    if (!AnyRecordActs(rule)) return PMString(kNoRecordActsReason);
    // Only a column or story repair, which changes the paragraphs of the rule's styles, can have been asked where
    // none of its paragraphs is: a paragraph rule repairs the paragraph it found (the widow kinds whatever its
    // style), a contents rule's styles are contents styles (it found the violation in a story one of them
    // generated), and an index or list rule reads no styles.
    bool ruleParagraph = rule->GetCategory() == IPellixRule::kParagraphRule || rule->IsAllParaSelected() != 0 ||
                         StylesOfRuleKind(RuleClassOf(rule)) != RuleStyles::kParagraphStyles;
    if (!ruleParagraph)
        (void)larchmoss::Accessors().getParagraphsInRange(range, [&](const Host::TextRange&, UID style) {
            ruleParagraph = ruleParagraph || rule->IsContainInStyles(style);
        });
    if (!ruleParagraph) return PMString(kNoRuleParagraphReason);
    if (ran != kSuccess) return PMString(kCouldNotRunReason);
    return PMString(kNoStepLeftReason);
}

}  // namespace

void PellixRuleRunner::recordFixResult(PellixFixResult result) {
    auto same = [&](const PellixFixResult& r) { return SameViolation(r, result); };
    if (auto it = std::find_if(fFixResults.begin(), fFixResults.end(), same); it != fFixResults.end()) {
        // A violation a repair fixed, brought back since and not fixed again (in this look or any after) is told
        // as brought back: the text keeps the first repair, which was one when it was made, and it is the later
        // repair, not the retry's own failure, that left the violation there.
        const PMString broughtBack(kBroughtBackLaterReason);
        if (!result.fixed && (it->fixed || it->reason == broughtBack)) result.reason = broughtBack;
        *it = std::move(result);
        return;
    }
    fFixResults.push_back(std::move(result));
}

bool PellixRuleRunner::executeFindResult(const PellixFindResult& result) {
    if (!StillViolated(result.rules, result.range)) return false;
    CmdUtils::AbortableSequence sequence;
    PellixFixResult outcome = RecordOf(result);
    outcome.triedInLook = fLook;
    // Why the violation stays when no rule fixes it, of a violation tried rule by rule: kept lines longer than a
    // column, which no repair can keep together, tell most; then a repair that removed it and was refused; then
    // one that left it; then a rule that could not remove it. Of two alike, the earlier rule's.
    enum ReasonRank { kNone, kCouldNotRemoveIt, kLeftIt, kRefused, kNoRepairCan };
    ReasonRank reasonRank = kNone;
    const auto noteReason = [&](PMString reason, ReasonRank rank) {
        if (rank <= reasonRank) return;
        outcome.reason = std::move(reason);
        reasonRank = rank;
    };
    // What the story rules found on the text as the last attempt left it and as the next rule here finds it, and
    // on the text as this attempt found it: a rule's refused repair is rolled back before the next rule tries,
    // and when no rule fixes the violation, everything is. Kept for the next attempt then: asking the story rules
    // again would compose the story's rest that the roll-back changed back, where the next attempt composes it once
    // with its own change.
    std::optional<StoryRulesSeen> seenNow = std::exchange(fStoryRulesSeen, std::nullopt);
    std::optional<StoryRulesSeen> seenAtStart = seenNow;
    bool changesStay = false;
    for (int32 i = 0; i < result.rules.Length() && !outcome.fixed; ++i) {
        const UIDRef ref = result.rules.GetRef(i);
        InterfacePtr<IPellixRule> rule(ref, UseDefaultIID());
        if (!ref.GetDataBase() || !rule) break;
        if (!rule->IsRangeValid(result.range)) continue;
        if (!outcome.rule.GetDataBase()) outcome.rule = ref;
        const Neighbourhood around(rule, result.range, seenNow ? &*seenNow : nullptr);
        if (std::optional<StoryRulesSeen> seen = around.SeenBefore(); seen) {
            seenNow = seen;
            if (!changesStay) seenAtStart = std::move(seen);
        }
        const Fit fitBefore = KnownFit(result.range);
        // Each rule's attempt in a sequence of its own: a repair refused below is rolled back before the next
        // rule tries, so that no trace of it stays with the next rule's repair, which is judged against the
        // text the violation was found on. What a rule that did not fix it changed stays for the next rule,
        // and goes with the whole attempt when no rule fixes it.
        CmdUtils::AbortableSequence attempt;
        bool16 fixed = kFalse;
        const ErrorCode ran = rule->Execute(result.range, fixed);
        if (!fixed) {
            (void)attempt.End();  // ending a sequence keeps its changes whatever it returns
            changesStay = true;
            seenNow.reset();
        }
        // A rule that could not run leaves the flag clear; a flag the text does not bear out is no fix. The text
        // is asked where a check would now find the violation (a column violation in its column, whose text the
        // repair may have moved), by every rule that found it: a repair that satisfies its own rule while another
        // still finds the violation is none either (kept, it would stand as fixed in this look and every later
        // repair within its reach would be refused for bringing it back).
        if (!fixed)
            noteReason(ReasonRuleFailed(rule, result.range, ran),
                       ran == kPellixKeepLongerThanAColumnError ? kNoRepairCan : kCouldNotRemoveIt);
        else if (IsThere(outcome))
            noteReason(PMString(kStillThereReason), kLeftIt);
        else if (BringsBackAFixedOne(fFixResults, outcome, around, fLook))
            noteReason(PMString(kBroughtBackAFixedOneReason), kRefused);
        else if (around.HasNewViolations())
            noteReason(PMString(kNewViolationsReason), kRefused);
        else if (const IPellixRule* broken = around.BrokenStoryRule())
            noteReason(PMString(FixedInThisRun(fFixResults, broken, result.range) ? kBroughtBackAFixedOneReason
                                                                                  : kBrokeAStoryRuleReason),
                       kRefused);
        else if ((fitBefore == Fit::kFits && KnownFit(result.range) == Fit::kOverset) || around.PushedMoreOut())
            // Text pushed out of the story's frames is no repair (and an overset repair would only undo it).
            noteReason(PMString(kMadeTheStoryOversetReason), kRefused);
        else {
            outcome.fixed = static_cast<int16>(fixed);
            outcome.keptInLook = fLook;
            outcome.rule = ref;
            outcome.reason = PMString();
            CreditRemovedOnTheWay(fFixResults, outcome, around);
            (void)attempt.End();  // ending a sequence keeps its changes whatever it returns
        }
    }
    const bool fixed = outcome.fixed != 0;
    if (fixed) ++fKeptRepairs;
    recordFixResult(std::move(outcome));
    if (fixed) (void)sequence.End();  // ending a sequence keeps its changes whatever it returns
    else if (fKeepStoryRulesSeen) fStoryRulesSeen = std::move(seenAtStart);  // `sequence` rolls everything back
    return fixed;
}

void PellixRuleRunner::executeOrDefer(const PellixFindResult& result) {
    if (fDeferStoryRepairs && result.Category() == IPellixRule::kStoryRule)
        fStoryRepairs.push_back(result);
    else
        executeFindResult(result);
}

void PellixRuleRunner::attemptStoryRepairs() {
    FindResults found;
    std::swap(found, fStoryRepairs);
    if (fKeptRepairs > 0) return;  // found again by the next look, on the text its repairs leave
    for (const PellixFindResult& result : found) executeFindResult(result);
}

void PellixRuleRunner::settleFixResultsSince(size_t first, const FindResults* found) {
    std::vector<PellixFixResult> foundNow;
    if (found) std::transform(found->begin(), found->end(), std::back_inserter(foundNow), RecordOf);
    std::vector<bool> matched(foundNow.size());
    for (size_t i = first; i < fFixResults.size(); ++i) {
        PellixFixResult& result = fFixResults[i];
        // Without a search, the last look kept no repair: the text is as its search found it, and it tried
        // everything it found.
        bool there = result.triedInLook == fLook;
        if (found) {
            const auto same = std::find_if(foundNow.begin(), foundNow.end(),
                                           [&](const PellixFixResult& f) { return SameViolation(f, result); });
            there = same != foundNow.end();
            if (there) {
                // Told as the search found it, where it found it.
                matched[static_cast<size_t>(same - foundNow.begin())] = true;
                result.range = same->range;
                result.violation = same->violation;
                result.recommendedFix = same->recommendedFix;
            }
        }
        // A column violation's range follows its column's text, where a check would look for it; a column that
        // holds no text now is told by where it stands in the text, so that it is not told at the place its old
        // text has moved on to, another column's.
        if (const Host::TextRange now = RangeNow(result); !there && now.IsValid())
            result.range = now;
        else if (const Host::TextRange empty = EmptyColumnOf(result); !there && empty.IsValid())
            result.range = empty;
        if (there && result.fixed) {
            // Refused repairs keep fixed violations fixed; this one went back where a repair's reach was not
            // foreseen.
            result.fixed = kFalse;
            result.reason = PMString(kBroughtBackLaterReason);
        } else if (!there && !result.fixed) {
            // A later repair removed it; the run did not see which.
            result.fixed = kTrue;
            result.reason = PMString();
        }
    }
    // What the search found that no attempt stands for: violations that the repairs of the last look left where
    // the search had been, never tried.
    for (size_t f = 0; f < foundNow.size(); ++f) {
        if (matched[f]) continue;
        PellixFixResult& record = fFixResults.emplace_back(std::move(foundNow[f]));
        record.rule = record.rules.GetRef(0);
        record.reason = PMString(kNotReachedReason);
    }
}

ErrorCode PellixRuleRunner::fixUntilSettled(const std::function<ErrorCode(int16 fix)>& pass, FindResults* left) {
    const size_t first = fFixResults.size();
    ErrorCode result = kSuccess;
    bool settled = false;
    // An exception out of a look leaves no story violation waiting. What the story rules found stands for the text
    // only while nothing but the looks' repairs changes it.
    struct LookEnds {
        PellixRuleRunner& runner;
        ~LookEnds() {
            runner.fDeferStoryRepairs = false;
            runner.fStoryRepairs.clear();
            runner.fStoryRulesSeen.reset();
        }
    } lookEnds{*this};
    fStoryRulesSeen.reset();
    const SavedValue<bool> keepSeen(fKeepStoryRulesSeen, true);
    // What each look kept, to tell repairs that undo each other from look to look.
    std::set<std::vector<KeptRepair>> keptByLooks;
    // What the last look found, when the caller asks what is left.
    FindResults lastLook;
    for (int32 look = 0; look < kMaxLooks && !settled; ++look) {
        fKeptRepairs = 0;
        ++fLook;
        fDeferStoryRepairs = look + 1 < kMaxLooks;
        if (left) {
            // The look fills a list of its own, merged into the all-violations list as its finds would have been.
            {
                const SavedValue<FindResults> all(fAll, {});
                result = pass(kTrue);
                lastLook = std::move(fAll);
            }
            mergeFindResults(fAll, lastLook);
        } else {
            result = pass(kTrue);
        }
        attemptStoryRepairs();
        // A look that keeps the very repairs an earlier look kept is going round: the looks between them undid
        // those repairs, and further looks would only make them again.
        settled = result != kSuccess || fKeptRepairs == 0 ||
                  !keptByLooks.insert(KeptInLook(fFixResults, fLook)).second;
    }
    // A last look that ran through and kept nothing found what the text holds; otherwise a search tells.
    const bool lastLookTells = result == kSuccess && fKeptRepairs == 0;
    const FindResults found = lastLookTells ? FindResults() : searchApart(pass);
    settleFixResultsSince(first, lastLookTells ? nullptr : &found);
    if (left) AppendLeft(fFixResults, first, lastLookTells ? lastLook : found, left);
    return result;
}

PellixRuleRunner::FindResults PellixRuleRunner::searchApart(const std::function<ErrorCode(int16 fix)>& pass) {
    // The search fills lists of its own: what the caller is shown, stepped through and told to fix stays.
    const SavedValue<FindResults> all(fAll, {}), toFix(fToFix), viewed(fViewed);
    const SavedValue current(fCurrent);
    const SavedValue passedEnd(fPassedEnd);
    const SavedValue index(fViolationIndex);
    const SavedValue checked(fLastChecked);
    (void)pass(kFalse);  // what it finds is all that counts
    return std::move(fAll);
}

void PellixRuleRunner::executeViolatedRules() {
    CmdUtils::SequenceContext sequence(PMString("0xBA400kFixPellixRuleViolationsStringKey"));
    // A copy: a rule's repair may reach the runner again (a notification observer), never this list.
    const FindResults toFix = fToFix;
    for (const PellixFindResult& result : toFix)
        if (executeFindResult(result)) forgetFixed(result);
}

ErrorCode PellixRuleRunner::FixFoundRuleViolations() {
    return ErrorUtils::CatchingExceptions([this] {
        clearFixResultsIfDue();
        if (fToFix.empty()) return kSuccess;
        executeViolatedRules();
        fToFix.clear();
        return notifyRuleRunnerChange();
    });
}

ErrorCode PellixRuleRunner::FixAndFindNext(Host::TextRange& range, IVessaStyle* style, Direction direction,
                                           Scope scope) {
    if (scope < kStoryScope || scope > kSelectionScope) return kFailure;
    return ErrorUtils::CatchingExceptions([&] {
        clearFixResultsIfDue();
        executeViolatedRules();
        // The search keeps the fix results of this fix.
        fClearFixResults = kFalse;
        InterfacePtr<IPellixRuleRunner> self(this, UseDefaultIID());
        const ErrorCode result = self->FindNextRuleViolation(range, style, direction, scope);
        fClearFixResults = kTrue;
        return result;
    });
}

void PellixRuleRunner::FixCurrentViolation() {
    CmdUtils::SequenceContext sequence(PMString("0xBA400kFixPellixRuleViolationsStringKey"));
    clearFixResultsIfDue();
    if (fViolationIndex >= 0 && fViolationIndex < Count(fAll)) {
        const PellixFindResult current = fAll[static_cast<size_t>(fViolationIndex)];
        if (executeFindResult(current)) forgetFixed(current);
    }
    fClearFixResults = kTrue;
}

ErrorCode PellixRuleRunner::FindAndFixAllRuleViolationsInRange(Host::TextRange range, IVessaStyle* style,
                                                               int16 notify) {
    return FixAllAsOneStep([&] {
        clearFixResultsIfDue();
        // The later looks keep the fix results of the first.
        const int16 clear = std::exchange(fClearFixResults, kFalse);
        const ErrorCode result =
            fixUntilSettled([&](int16 fix) { return findRuleViolationsInRange(range, style, fix, kFalse); });
        fClearFixResults = clear;
        if (notify == 1 && result == kSuccess) return notifyRuleRunnerChange();
        return result;
    });
}

ErrorCode PellixRuleRunner::FindAndFixAllRuleViolationsInDocument(IVessaStyle* style, int16 notify) {
    return FixAllAsOneStep([&] {
        // The results are this fix-all's own, as a range's are.
        clearFixResultsIfDue();
        return findRuleViolationsInDocument(style, kTrue, notify);
    });
}

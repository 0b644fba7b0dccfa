// The runner's records and result lists: recording a violation, the accessors, resetting, and putting the
// all-violations list into reading order.
#include "model/runner/PellixRuleRunner.h"

#include "model/storytext/StoryText.h"

#include "db/IDocument.h"
#include "text/IStoryList.h"

#include <algorithm>

using namespace corvane::model;

// Records one found violation in `list`. An entry is keyed by rule class and range, so a second
// rule of the same class that fails on the same range adds its UID to the existing entry instead
// of adding a new one. For example, two rules of one class failing on one paragraph give one entry
// with two rules.
void PellixRuleRunner::addFindResults(FindResults& list, ClassID ruleClass, const Host::TextRange& range,
                                      const IPellixRule* rule, const PMString& violation,
                                      const PMString& recommendedFix) {
    const UIDRef ruleRef(::GetDataBase(rule), ::GetUID(rule));
    // The match ignores the violation text and fix text, so the first text recorded for a class
    // and range is the one kept.
    auto same = [&](const PellixFindResult& r) { return r.ruleClass == ruleClass && r.range == range; };
    if (auto it = std::find_if(list.begin(), list.end(), same); it != list.end()) {
        // A rule is listed once per entry, however often a search visits the range again.
        if (it->rules.IsEmpty())
            it->rules = UIDList(ruleRef);
        else if (!it->rules.Contains(ruleRef.GetUID()))
            it->rules.Append(ruleRef.GetUID());
        return;
    }
    list.push_back(PellixFindResult{range, ruleClass, violation, recommendedFix, UIDList(ruleRef)});
}

// Folds `from` into `into`, matching entries with Same. An unmatched entry is appended whole; a
// matched one only gains the rules it lacks.
void PellixRuleRunner::mergeFindResults(FindResults& into, const FindResults& from) {
    for (const PellixFindResult& entry : from) {
        const auto same =
            std::find_if(into.begin(), into.end(), [&](const PellixFindResult& r) { return r.Same(entry); });
        if (same == into.end()) {
            into.push_back(entry);
            continue;
        }
        // An entry without rules first gets an empty list in the incoming entry's database, so the
        // appended UIDs belong to that database.
        if (same->rules.IsEmpty()) same->rules = UIDList(entry.rules.GetDataBase());
        // A rule is listed once per entry, as the finds record it.
        for (int32 i = 0; i < entry.rules.Length(); ++i)
            if (!same->rules.Contains(entry.rules.At(i))) same->rules.Append(entry.rules.At(i));
    }
}

// The category comes from the first listed rule when it can be queried; otherwise it falls back to
// the category given for the rule class.
IPellixRule::RuleCategory PellixRuleRunner::PellixFindResult::Category() const {
    InterfacePtr<IPellixRule> rule(rules.GetRef(0), UseDefaultIID());
    return rule ? rule->GetCategory() : CategoryOf(ruleClass);
}

// Clears the three last-violation ranges that stop a step search from reporting the same violation
// twice, and the last checked range, so the next search starts fresh.
void PellixRuleRunner::resetLastViolationState() {
    fLastStoryViolation = {};
    fLastColumnViolation = {};
    fLastParagraphViolation = {};
    fLastChecked = {};
}

// Fix results survive a reset unless fClearFixResults is set.
void PellixRuleRunner::clearFixResultsIfDue() {
    if (fClearFixResults) fFixResults.clear();
}

namespace {

// Copies the fields that find and fix results share.
template <class Result>
void CopyOut(const Result& r, ClassID& ruleClass, PMString& violation, PMString& recommendedFix,
             Host::TextRange& range) {
    ruleClass = r.ruleClass;
    violation = r.violation;
    recommendedFix = r.recommendedFix;
    range = r.range;
}

}  // namespace

// An out-of-range index writes nothing, so the outputs keep whatever the caller put in them.
void PellixRuleRunner::GetRuleViolationInfo(int32 index, ClassID& ruleClass, PMString& violation,
                                            PMString& recommendedFix, Host::TextRange& range) const {
    if (index >= 0 && index < Count(fAll))
        CopyOut(fAll[static_cast<size_t>(index)], ruleClass, violation, recommendedFix, range);
}

// As with violations, `fixed` is written only for an index in range.
void PellixRuleRunner::GetFixResultInfo(int32 index, ClassID& ruleClass, PMString& violation, PMString& recommendedFix,
                                        Host::TextRange& range, int16& fixed) const {
    if (index < 0 || index >= Count(fFixResults)) return;
    CopyOut(fFixResults[static_cast<size_t>(index)], ruleClass, violation, recommendedFix, range);
    fixed = fFixResults[static_cast<size_t>(index)].fixed;
}

// The first rule recorded for the entry, or kInvalidUID when the index is out of range or no rule
// was recorded.
UID PellixRuleRunner::GetRuleOfViolation(int32 index) const {
    if (index < 0 || index >= Count(fAll) || fAll[static_cast<size_t>(index)].rules.IsEmpty()) return kInvalidUID;
    return fAll[static_cast<size_t>(index)].rules.At(0);
}

UID PellixRuleRunner::GetRuleOfFixResult(int32 index) const {
    return index >= 0 && index < Count(fFixResults) ? fFixResults[static_cast<size_t>(index)].rule.GetUID()
                                                    : kInvalidUID;
}

// Out of range, the default ViolationInfo comes back; `rule` stays at its default when the entry
// lists no rule.
IPellixRuleRunner::ViolationInfo PellixRuleRunner::GetViolationLeft(int32 index) const {
    ViolationInfo info;
    if (index < 0 || index >= Count(fLeft)) return info;
    const PellixFindResult& left = fLeft[static_cast<size_t>(index)];
    CopyOut(left, info.ruleClass, info.violation, info.recommendedFix, info.range);
    if (!left.rules.IsEmpty()) info.rule = left.rules.At(0);
    return info;
}

PMString PellixRuleRunner::GetFixResultReason(int32 index) const {
    return index >= 0 && index < Count(fFixResults) ? fFixResults[static_cast<size_t>(index)].reason : PMString();
}

// `range` only supplies the story model; both paragraphs are taken from the runner's own selected
// range, fSelected.
void PellixRuleRunner::GetParagraphBoundary(const Host::TextRange& range, Host::TextRange& first,
                                            Host::TextRange& last) const {
    InterfacePtr<ITextModel> model = ModelOf(range);
    if (!model) return;
    first = ParagraphAt(model, StartOf(fSelected));
    // The paragraph of the selection's last character: a selection that ends where a paragraph starts holds
    // none of that paragraph.
    last = ParagraphAt(model, fSelected.IsValid() && fSelected.Length() > 0 ? fSelected.End() - 1 : EndOf(fSelected));
}

// Empties the violation list and all stepping state, and puts the index back to 0. Fix results are
// cleared only when due.
void PellixRuleRunner::ResetRuleViolationStates() {
    fAll.clear();
    fViewed.clear();
    fCurrent.reset();
    fPassedEnd = false;
    clearFixResultsIfDue();
    resetLastViolationState();
    SetViolationIndex(0);
}

// Fails when the runner's boss has no document or story list. Otherwise it sorts the list into
// reading order and keeps the violation shown, if it is still listed, at the current index.
ErrorCode PellixRuleRunner::ArrangeFoundViolationsOrderly() {
    InterfacePtr<IDocument> document(this, UseDefaultIID());
    InterfacePtr<IStoryList> stories(document, UseDefaultIID());
    if (!document || !stories) return kFailure;
    keepInReadingOrder();
    return kSuccess;
}

CREATE_PMINTERFACE(PellixRuleRunner, kPellixRuleRunnerImpl);

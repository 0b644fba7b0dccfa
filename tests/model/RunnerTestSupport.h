// Tests of the rule runner and the rules it drives: a document from a description with a style of its own
// holding rules, the document's runner, and an observer of the runner's notification.
#pragma once

#include "TextLayerTestSupport.h"

#include "model/interfaces/IPellixPreferences.h"
#include "model/interfaces/IPellixPrivateUtils.h"
#include "model/interfaces/IPellixRule.h"
#include "model/interfaces/IPellixRuleRunner.h"
#include "model/interfaces/IPellixRunnerProgress.h"
#include "model/interfaces/IVessaStyle.h"

#include "db/IDocument.h"
#include "notify/ISubject.h"
#include "objmodel/CPMUnknown.h"
#include "objmodel/IDataBase.h"
#include "objmodel/Utils.h"
#include "support/EveryKindStyle.h"
#include "support/ScriptedAlerts.h"

#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace corvane::test {

using AttributeInfo = IPellixRule::PellixAttributeInfo;
using Runner = IPellixRuleRunner;

// Counts the runner's notifications it hears on a document, and reads what an observer reads then: the
// number of entries of the all-violations list.
class RunnerObserver final : public CPMUnknown<IObserver> {
public:
    explicit RunnerObserver(IPMUnknown* boss) : CPMUnknown<IObserver>(boss) {}
    void Update(const ClassID& theChange, ISubject* subject, const PMIID& protocol, void*) override {
        if (theChange == kNotifyRuleRunnerChangeCmdBoss && protocol == IID_IPELLIXRULERUNNER) {
            ++heard;
            InterfacePtr<IPellixRuleRunner> runner(subject, UseDefaultIID());
            listed.push_back(runner ? runner->GetAllRuleViolationCount() : -1);
        } else {
            ++other;
        }
    }
    int32 heard = 0;
    int32 other = 0;
    std::vector<int32> listed;
};

// A rule kind for tests: of a chosen category, it records every range it is asked about and reports a
// violation on ranges that start at one of `failing`. Execute sets a character attribute on the range with
// tracking (tracking 0.01 em unless told otherwise, so that a rollback shows) and reports the violation fixed
// (and takes it out of `failing`) when `fixes` is set.
class ProbeRule final : public CPMUnknown<IPellixRule> {
public:
    explicit ProbeRule(IPMUnknown* boss) : CPMUnknown<IPellixRule>(boss) {}
    void SetAttributesToAdjust(const AttributeList& a) override { fAttributes = a; }
    const AttributeList& GetAttributesToAdjust() const override { return fAttributes; }
    const UIDList& GetStyles() const override { return fStyles; }
    bool16 IsContainInStyles(UID) const override { return kTrue; }
    void SetStyles(const UIDList& s) override { fStyles = s; }
    int16 IsAllParaSelected() const override { return kTrue; }
    void SetAllParaSelected(int16) override {}
    int32 GetLineCount_Obsolete() const override { return -1; }
    const UIDRef& GetPellixStyle() const override { return fStyle; }
    void SetPellixStyle(const UIDRef& s) override { fStyle = s; }
    RuleCategory GetCategory() const override { return category; }
    ErrorCode Execute(Host::TextRange range, bool16& fixed) override {
        executed.push_back(range);
        InterfacePtr<ITextModel> model(range.GetModel(), UseDefaultIID());
        const VessaTextStyleHelper::AttributeChangeInfo change(attribute, kCharAttrStrandBoss, value);
        const ErrorCode applied = VessaTextStyleHelper().ApplyPMRealTextAttrAndAdornment(
            larchmoss::TextAttributeHelper(), change, model, range.GetRange(), IPellixChangesTracker::kRuleFixChanges);
        const bool fixesNow = fixes && (fixesAtMost < 0 || fixedSoFar < fixesAtMost);
        if (fixesNow) ++fixedSoFar;
        fixed = fixesNow ? kTrue : kFalse;
        if (fixesNow && removes) failing.erase(range.Start());
        if (fixesNow && alsoFixes) alsoFixes->failing.erase(range.Start());
        if (fixesNow && clearsIn) clearsIn->failing.erase(clears);
        ProbeRule* target = makesIn ? makesIn : this;
        target->failing.insert(makes.begin(), makes.end());
        target->fleeting.insert(makesFleeting.begin(), makesFleeting.end());
        if (madeInTurn < makesInTurn.size()) target->failing.insert(makesInTurn[madeInTurn++]);
        return applied;
    }
    bool16 IsFixed(const Host::TextRange& range, PMString* found, PMString* recommended, RangeData*) const override {
        asked.push_back(range);
        const bool fleetingNow = range.IsValid() && fleeting.erase(range.Start()) > 0;
        const bool fails = range.IsValid() && (failing.count(range.Start()) > 0 || fleetingNow);
        if (fails && found) *found = PMString("probe violation");
        if (fails && recommended) *recommended = PMString("probe fix");
        return fails ? kFalse : kTrue;
    }
    bool16 IsEqual(const IPellixRule*) const override { return kFalse; }
    bool16 IsRangeValid(const Host::TextRange& range) const override { return range.IsValid(); }

    RuleCategory category = kParagraphRule;
    std::set<TextIndex> failing;
    bool fixes = true;
    // With `fixes`: how many repairs fix (-1: all of them); those after fail.
    int32 fixesAtMost = -1;
    int32 fixedSoFar = 0;
    // With `fixes`: the violation is gone afterwards (else the probe only says so).
    bool removes = true;
    // Starts of ranges that fail once Execute ran (a repair that makes violations elsewhere; a rollback
    // does not take them back).
    std::set<TextIndex> makes;
    ProbeRule* makesIn = nullptr;  // the probe that then fails there (nil: this one)
    // Starts that fail there for the next question only once Execute ran, also when it is rolled back: an attempt
    // that leaves the composition after it to compose again, which a rule measuring lines reads once before its
    // question composes it.
    std::set<TextIndex> makesFleeting;
    mutable std::set<TextIndex> fleeting;
    // One more start that fails there after each Execute, in turn (a repair that makes a new violation each time).
    std::vector<TextIndex> makesInTurn;
    size_t madeInTurn = 0;
    // With `fixes`: another probe whose violation at the same start goes too.
    ProbeRule* alsoFixes = nullptr;
    // With `fixes`: a probe that no longer fails at `clears` (a repair that removes a violation anywhere).
    ProbeRule* clearsIn = nullptr;
    TextIndex clears = -1;
    // What Execute sets on the range (a character attribute).
    ClassID attribute = kTextAttrTrackingBoss;
    double value = 0.01;
    mutable std::vector<Host::TextRange> asked;
    std::vector<Host::TextRange> executed;

private:
    AttributeList fAttributes;
    UIDList fStyles;
    UIDRef fStyle;
};

// Probe rules of the paragraph and column categories are one kind, story probes another.
constexpr ClassID kProbeRuleBoss{0x7F050012};
constexpr ClassID kProbeStoryRuleBoss{0x7F050013};

class RunnerTest : public corvane::test::TextLayerTest {
public:
    // A style in the document's database whose rules adjust `records`, one rule per kind in `kinds`; its
    // limits allow what the records may change.
    InterfacePtr<IVessaStyle> NewStyle(const std::vector<ClassID>& kinds, const std::vector<AttributeInfo>& records) {
        const UID style = fDB->NewUID(kVessaStyleBoss);
        InterfacePtr<IVessaStyle> vessa(fDB, style, UseDefaultIID());
        AllowRecordsInStyle(vessa, IPellixRule::AttributeList(records.begin(), records.end()));
        for (ClassID kind : kinds) {
            InterfacePtr<IPellixRule> rule(fDB, fDB->NewUID(kind), UseDefaultIID());
            if (!rule) continue;
            rule->SetPellixStyle(UIDRef(fDB, style));
            rule->SetAttributesToAdjust(IPellixRule::AttributeList(records.begin(), records.end()));
            rule->SetAllParaSelected(kTrue);
            EXPECT_EQ(vessa->AddPellixRule(rule), kSuccess);
        }
        return vessa;
    }
    // A style in the document's database holding probe rules of the given categories, in order.
    InterfacePtr<IVessaStyle> ProbeStyle(const std::vector<IPellixRule::RuleCategory>& categories) {
        const UID style = fDB->NewUID(kVessaStyleBoss);
        InterfacePtr<IVessaStyle> vessa(fDB, style, UseDefaultIID());
        fProbes.clear();
        for (IPellixRule::RuleCategory category : categories) {
            const ClassID kind = category == IPellixRule::kStoryRule ? kProbeStoryRuleBoss : kProbeRuleBoss;
            InterfacePtr<IPellixRule> rule(fDB, fDB->NewUID(kind), UseDefaultIID());
            rule->SetPellixStyle(UIDRef(fDB, style));
            static_cast<ProbeRule*>(rule.get())->category = category;
            EXPECT_EQ(vessa->AddPellixRule(rule), kSuccess);
            fProbes.push_back(rule);
        }
        return vessa;
    }
    // A style of the document holding one rule of every kind (NewEveryKindStyle).
    InterfacePtr<IVessaStyle> EveryKindStyle() {
        InterfacePtr<IVessaStyle> style = NewEveryKindStyle(fDB);
        EXPECT_EQ(style->GetPellixRuleCount(), static_cast<int32>(std::size(kEveryRuleKind)));
        return style;
    }
    ProbeRule& Probe(size_t n = 0) { return *static_cast<ProbeRule*>(fProbes.at(n).get()); }
    // Entry `index` of the all-violations list or of the fix results (an index outside: the defaults).
    struct Entry {
        ClassID kind;
        PMString violation, recommendedFix;
        Host::TextRange range;
        int16 fixed = -1;
    };
    Entry Violation(int32 index) const {
        Entry e;
        GetRunner()->GetRuleViolationInfo(index, e.kind, e.violation, e.recommendedFix, e.range);
        return e;
    }
    Entry FixResult(int32 index) const {
        if (index < 0 || index >= GetRunner()->GetFixResultCount()) return Entry{};
        const IPellixRuleRunner::FixResultInfo r = GetRunner()->GetFixResult(index);
        return Entry{r.ruleClass, r.violation, r.recommendedFix, r.range, r.fixed};
    }
    InterfacePtr<Runner> GetRunner() const { return InterfacePtr<Runner>(fBuilt.document, UseDefaultIID()); }
    InterfacePtr<IPellixPreferences> Preferences() const {
        InterfacePtr<IDocument> document(fBuilt.document, UseDefaultIID());
        return InterfacePtr<IPellixPreferences>(document->GetDocWorkSpace(), UseDefaultIID());
    }
    Host::TextRange Span(TextIndex start, TextIndex end, const std::string& story = "s") const {
        return Host::TextRange(Model(story), RangeData(start, end));
    }
    // The paragraph holding `at` as a range.
    Host::TextRange ParagraphRange(TextIndex at, const std::string& story = "s") const {
        const auto [s, e] = Paragraph(at, story);
        return Span(s, e, story);
    }
    // Starts counting the runner's notifications on the document.
    RunnerObserver& Observe() {
        fObserver.reset(static_cast<IObserver*>(CreateObject(kRunnerObserverBoss, IID_IOBSERVER)));
        InterfacePtr<ISubject> subject(fBuilt.document, UseDefaultIID());
        subject->AttachObserver(fObserver, IID_IPELLIXRULERUNNER);
        return *static_cast<RunnerObserver*>(fObserver.get());
    }
    void TearDown() override {
        if (!fObserver) return;
        InterfacePtr<ISubject> subject(fBuilt.document, UseDefaultIID());
        if (subject) subject->DetachObserver(fObserver, IID_IPELLIXRULERUNNER);
    }

    static constexpr ClassID kRunnerObserverBoss{0x7F050011};

    InterfacePtr<IObserver> fObserver;
    std::vector<InterfacePtr<IPellixRule>> fProbes;
};

}  // namespace corvane::test

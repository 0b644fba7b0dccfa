// The attribute reports of the model's text attributes. Composition asks each attribute of a run what it
// draws: the tracked-change attributes request the tightened or loosened highlight from the sign of their
// deltas, the marker attributes always request their adornment (whether it draws is decided when drawing).
#include "model/interfaces/IPellixChangesTracker.h"
#include "model/interfaces/ModelIDs.h"

#include "objmodel/CPMUnknown.h"
#include "text/IAttrReport.h"

#include <cmath>

namespace {

int32 SignOf(double delta) { return delta > PMReal::kTolerance ? 1 : delta < -PMReal::kTolerance ? -1 : 0; }

// The sign of the first delta of a change set that is not zero; 0 when there is none.
int32 FirstSign(const IPellixChangesTracker* tracker, IPellixChangesTracker::PellixChangesType type, bool skipFirst) {
    auto it = tracker->GetIterator(type);
    bool first = true;
    while (it->HasNext()) {
        ClassID attr;
        PMReal delta;
        it->Next(&attr, &delta);
        if (first && skipFirst) {
            first = false;
            continue;
        }
        first = false;
        if (const int32 sign = SignOf(delta.Get()); sign != 0) return sign;
    }
    return 0;
}

// The delta of the first entry of a change set: its first attribute entry, else its first layout entry (a
// taller frame loosens, a shorter one tightens); 0 for an empty set.
double FirstDelta(const IPellixChangesTracker* tracker, IPellixChangesTracker::PellixChangesType type) {
    auto it = tracker->GetIterator(type);
    ClassID attr;
    PMReal delta = 0;
    if (it->HasNext()) {
        it->Next(&attr, &delta);
        return delta.Get();
    }
    const std::vector<IPellixChangesTracker::LayoutChange> layout = tracker->GetLayoutChanges(type);
    return layout.empty() ? 0.0 : layout.front().delta.Get();
}

// Reports of the tracked-change attributes. The rule-fix entries decide the highlight when there are any
// (their first entry, as a rule: entries that cancel out are removed), the copy-fit entries otherwise.
class CPellixChangesAttrReport : public CPMUnknown<IAttrReport> {
public:
    using CPMUnknown<IAttrReport>::CPMUnknown;
    ~CPellixChangesAttrReport() override = default;

    bool16 LastsThroughStyleChange() override { return kTrue; }
    bool16 AutomaticContinuation() override { return kTrue; }
    bool16 CanBeInStyle() override { return kFalse; }
    int16 RequiresRecomposition() override { return 0; }
    void TellComposition(ICompositionStyle*, IDrawingStyle* drawingStyle) override {
        if (drawingStyle) drawingStyle->AddTextAdornment(::GetClass(this), getAdornmentClass(), nullptr);
    }
    void AppendDescription(PMString*, IDataBase*, const AttributeBossList*) override {}
    bool16 SurvivesReplace() override { return kTrue; }
    virtual bool16 OmitFromFocusCache() { return kFalse; }

    // The highlight the run's changes ask for; 0 (nothing) without changes.
    virtual ClassID getAdornmentClass() const {
        using Type = IPellixChangesTracker::PellixChangesType;
        InterfacePtr<IPellixChangesTracker> tracker(this, UseDefaultIID());
        if (!tracker) return kInvalidClass;
        const bool noCopyfit = tracker->IsEmpty(IPellixChangesTracker::kCopyfitChanges);
        const bool noRuleFix = tracker->IsEmpty(IPellixChangesTracker::kRuleFixChanges);
        if (noCopyfit && noRuleFix) return kInvalidClass;
        const int32 copyfitSign = FirstSign(tracker, Type::kCopyfitChanges, false);
        int32 sign = copyfitSign;
        if (!noRuleFix) {
            sign = SignOf(FirstDelta(tracker, Type::kRuleFixChanges));
            if (sign == 0) sign = copyfitSign;
            if (sign == 0) sign = FirstSign(tracker, Type::kRuleFixChanges, true);
            if (sign == 0) return kPellixTightenedChangesAdornmentBoss;
        }
        return sign > 0 ? kPellixLoosenedChangesAdornmentBoss : kPellixTightenedChangesAdornmentBoss;
    }
};

class PellixCharChangesAttrReport final : public CPellixChangesAttrReport {
public:
    using CPellixChangesAttrReport::CPellixChangesAttrReport;
    bool16 IsParagraphAttribute() override { return kFalse; }
};

class PellixParaChangesAttrReport final : public CPellixChangesAttrReport {
public:
    using CPellixChangesAttrReport::CPellixChangesAttrReport;
    bool16 IsParagraphAttribute() override { return kTrue; }
};

// Reports of the document-wide marker attributes: character attributes that may sit in any style and that
// only change what is drawn.
class CPellixDocumentChangesAttrReport : public CPMUnknown<IAttrReport> {
public:
    using CPMUnknown<IAttrReport>::CPMUnknown;

    bool16 IsParagraphAttribute() override { return kFalse; }
    bool16 LastsThroughStyleChange() override { return kFalse; }
    bool16 AutomaticContinuation() override { return kTrue; }
    bool16 CanBeInStyle() override { return kTrue; }
    int16 RequiresRecomposition() override { return 2; }
    void TellComposition(ICompositionStyle*, IDrawingStyle* drawingStyle) override {
        if (drawingStyle) drawingStyle->AddTextAdornment(::GetClass(this), Adornment(), nullptr);
    }
    void AppendDescription(PMString*, IDataBase*, const AttributeBossList*) override {}

protected:
    virtual ClassID Adornment() const = 0;
};

class CPellixKVChangesAttrReport final : public CPellixDocumentChangesAttrReport {
public:
    using CPellixDocumentChangesAttrReport::CPellixDocumentChangesAttrReport;

protected:
    ClassID Adornment() const override { return kPellixKeepOptionOverridesAdornmentBoss; }
};

class CPellixWSRChangesAttrReport final : public CPellixDocumentChangesAttrReport {
public:
    using CPellixDocumentChangesAttrReport::CPellixDocumentChangesAttrReport;

protected:
    ClassID Adornment() const override { return kPellixWhitespaceRiverAdornmentBoss; }
};

}  // namespace

CREATE_PMINTERFACE(PellixCharChangesAttrReport, kPellixCharChangesAttrReportImpl);
CREATE_PMINTERFACE(PellixParaChangesAttrReport, kPellixParaChangesAttrReportImpl);
CREATE_PMINTERFACE(CPellixKVChangesAttrReport, kCPellixKVChangesAttrReportImpl);
CREATE_PMINTERFACE(CPellixWSRChangesAttrReport, kCPellixWSRChangesAttrReportImpl);

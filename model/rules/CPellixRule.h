// The shared part of every rule: the attributes it may adjust, the paragraph styles it applies to, the
// owning style, its category (from model/interfaces/RuleKinds.def), equality and the default range test. Rule
// kinds supply detection (IsFixed) and repair (Execute).
//
// How a kind repairs. There are two engines, and a kind uses one:
//   - The fix engine (model/fixengine/, fixTextRange below) serves the paragraph line-count kinds only. Their
//     rule can say which way the text must still go (getFixViolationResult: more room, less room, satisfied),
//     so the engine searches for the smallest adjustment that fixes the paragraph, halving its step after
//     every answer.
//   - Every other repairing kind can only say whether the violation is gone (IsFixed). It uses the stepping
//     passes (model/rules/kinds/SteppingPasses.h) and the attribute stepper (AttributeStepper.h): each record
//     moves the text by one of its steps, pass after pass, and the rule is asked after every move; a repair
//     that may go either way tightens first and loosens when that fails.
// Both engines move a run's value through one helper (model/fixengine/SteppedValue.h). A new kind that can tell
// a direction may use the fix engine; otherwise it steps, and it leaves getFixViolationResult alone.
#pragma once

#include "model/fixengine/FixEngine.h"
#include "model/interfaces/IPellixRule.h"
#include "objmodel/CPMUnknown.h"

class IPMStream;

class CPellixRule : public CPMUnknown<IPellixRule> {
public:
    explicit CPellixRule(IPMUnknown* boss) : CPMUnknown<IPellixRule>(boss) {}

    void SetAttributesToAdjust(const AttributeList& attributes) override;
    const AttributeList& GetAttributesToAdjust() const override { return fAttributes; }
    const UIDList& GetStyles() const override { return fStyles; }
    bool16 IsContainInStyles(UID paraStyle) const override;
    void SetStyles(const UIDList& styles) override;
    int16 IsAllParaSelected() const override { return fAllParaSelected; }
    void SetAllParaSelected(int16 all) override { fAllParaSelected = all; }
    int32 GetLineCount_Obsolete() const override { return fFormat; }
    const UIDRef& GetPellixStyle() const override { return fStyle; }
    void SetPellixStyle(const UIDRef& style) override;

    // The category of the rule's kind in model/interfaces/RuleKinds.def (its class is its kind).
    RuleCategory GetCategory() const override;
    bool16 IsEqual(const IPellixRule* other) const override;
    // True when the parcel holding the range start is a frame column, a footnote or a table cell.
    bool16 IsRangeValid(const Host::TextRange& range) const override;

    // For the text of the ranges as it is composed now: kNeedsMoreRoom, kNeedsLessRoom, kRuleSatisfied or
    // kNotApplicable (cannot say). The fix engine asks it before a search and after every application; only
    // the kinds that repair through the fix engine answer it, every other kind cannot say.
    virtual FixViolationResult getFixViolationResult(const K2Vector<Host::TextRange>& /*ranges*/) const {
        return kNotApplicable;
    }

    // The host attributes, strand, limits and increment of one adjustable attribute.
    ErrorCode getAttributeValues(const PellixAttributeInfo& info, ClassID& strand, K2Vector<ClassID>& classes,
                                 PMReal& minimum, PMReal& maximum, PMReal& increment) const {
        return corvane::model::GetAttributeValues(info, strand, classes, minimum, maximum, increment);
    }
    // One step-search manager per adjustable attribute of `attributes`, bounded by the owning style's limits.
    ErrorCode createAttributeChangeManagers(const AttributeList& attributes,
                                            K2Vector<AttributeChangeInfoManager>& managers) const;
    // Steps the managers' attributes on the ranges until this rule reports them fixed (or the search ends).
    bool16 fixTextRange(const K2Vector<Host::TextRange>& ranges, K2Vector<AttributeChangeInfoManager>& managers) const {
        return corvane::model::FixTextRange(
            ranges, managers, GetPellixStyle(),
            [this](const K2Vector<Host::TextRange>& r) { return getFixViolationResult(r); });
    }

protected:
    // The host class of the frame object whose parcel holds the range start; 0 when there is none.
    ClassID getParcelType(const Host::TextRange& range) const;

    AttributeList fAttributes;
    UIDList fStyles;
    int16 fAllParaSelected = kFalse;
    // The obsolete line count, reused by the rule stream as its format number.
    int32 fFormat = -1;
    UIDRef fStyle;
};

// The persistent base of every rule kind: marks the object changed before each change of a streamed field
// and reads and writes the rule's stream.
class CPellixRulePersist : public CPellixRule {
public:
    explicit CPellixRulePersist(IPMUnknown* boss);

    void SetAttributesToAdjust(const AttributeList& attributes) override;
    void SetStyles(const UIDList& styles) override;
    void SetAllParaSelected(int16 all) override;
    void SetPellixStyle(const UIDRef& style) override;

    void ReadWrite(IPMStream* stream, ImplementationID impl);

    // The format number written by this version.
    static constexpr int32 kCurrentFormat = 5110;

private:
    void ReadAttributes(IPMStream* s, int32 count);
};

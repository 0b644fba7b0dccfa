// The shared part of every rule: the attributes it may adjust, the paragraph styles it applies to, the
// owning style, equality and the default range test. Rule kinds supply detection and repair.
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

    bool16 IsEqual(const IPellixRule* other) const override;
    // True when the parcel holding the range start is a frame column, a footnote or a table cell.
    bool16 IsRangeValid(const Host::TextRange& range) const override;

    // For the text of the ranges as it is composed now: more room (1), less room (-1), satisfied (0) or
    // cannot say (-2). The fix engine asks it before a search and after every application.
    virtual FixViolationResult getFixViolationResult(const K2Vector<Host::TextRange>& ranges) const = 0;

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

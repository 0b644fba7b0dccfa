// The field part of the style, shared by the in-memory style (VessaStyle) and the persistent style of a
// workspace database (VessaStylePersist).
#pragma once

#include "model/interfaces/IVessaStyle.h"
#include "model/limits/StyleLimitAccessors.h"
#include "base/UIDRef.h"
#include "objmodel/CPMUnknown.h"

class CVessaStyle : public CPMUnknown<IVessaStyle> {
public:
    explicit CVessaStyle(IPMUnknown* boss) : CPMUnknown<IVessaStyle>(boss) {}

    VESSA_NAME_AND_SLIDER_ACCESSORS(fLimits, WillChange)
#define PELLIX_COPYFIT_ELEMENT(Element, ...) VESSA_COPYFIT_ACCESSORS(Element, fLimits, WillChange)
#define PELLIX_ADJUSTMENT_ELEMENT(Element, ...) VESSA_ADJUSTMENT_ACCESSORS(Element, fLimits, WillChange)
#include "model/interfaces/StyleElements.def"

    const int32& GetKLTStartLinesAdjustment() const override { return fKeepLinesStart; }
    void SetKLTStartLinesAdjustment(const int32& lines) override {
        WillChange();
        fKeepLinesStart = lines;
    }
    const int32& GetKLTEndLinesAdjustment() const override { return fKeepLinesEnd; }
    void SetKLTEndLinesAdjustment(const int32& lines) override {
        WillChange();
        fKeepLinesEnd = lines;
    }

protected:
    // Called before every change of a field, also when the value stays the same.
    virtual void WillChange() {}

    corvane::model::StyleLimits fLimits = corvane::model::StyleLimits::Defaults();
    int32 fKeepLinesStart = 2;
    int32 fKeepLinesEnd = 2;
};

namespace corvane::model {
// The UIDs a style of a workspace database lists as its rules, in order, also those that name no rule (a
// damaged file); empty for a style in memory.
UIDList ListedRuleUIDs(const IVessaStyle* style);
}  // namespace corvane::model

// A style: a fitting profile. A name, the copy-fit slider settings, fourteen adjustment limits (steps,
// minimum, maximum: signed amounts of change, in the unit of the attribute they change), two keep-lines
// values and an ordered list of rules, tried in list order.
#pragma once

#include "base/PMReal.h"
#include "base/PMString.h"
#include "model/interfaces/CopyfitOperations.h"
#include "model/interfaces/ModelIDs.h"
#include "objmodel/IPMUnknown.h"

class IPellixRule;

// Seven operations per adjustment element: steps, minimum, maximum and the size of one step.
#define VESSA_ADJUSTMENT_OPERATIONS(Element)                               \
    virtual const PMReal& GetSteps##Element##Adjustment() const = 0;       \
    virtual void SetSteps##Element##Adjustment(const PMReal& value) = 0;   \
    virtual const PMReal& GetMinimum##Element##Adjustment() const = 0;     \
    virtual void SetMinimum##Element##Adjustment(const PMReal& value) = 0; \
    virtual const PMReal& GetMaximum##Element##Adjustment() const = 0;     \
    virtual void SetMaximum##Element##Adjustment(const PMReal& value) = 0; \
    virtual PMReal GetIncrement##Element##Adjustment() const = 0;

// The limit operations that a style and the style command data share: the name, the copy-fit slider's
// limit, and for every element of model/interfaces/StyleElements.def its operations. Increments are
// computed on each call: copy-fit word spacing (max - min) / (2 x slider limit) keeps its sign, the other
// copy-fit elements use |max - min|; an adjustment step is |max - min| / steps. A slider limit or steps of 0
// give 0.
#define VESSA_NAME_AND_SLIDER_OPERATIONS                     \
    virtual const PMString& GetName() const = 0;             \
    virtual void SetName(const PMString& name) = 0;          \
    virtual const PMReal& GetCopyfitSliderLimit() const = 0; \
    virtual void SetCopyfitSliderLimit(const PMReal& value) = 0;

class IVessaStyle : public IPMUnknown {
public:
    enum { kDefaultIID = kIVessaStyleIIDValue };

    // Which ends of the justification settings a copy-fit moves: 0 the minimum and desired values
    // (spacing shrinks), 1 the desired and maximum values (spacing grows). The style stores none.
    enum PellixStyleElement : int32 { kMinimumAndDesired = 0, kDesiredAndMaximum = 1 };

    VESSA_NAME_AND_SLIDER_OPERATIONS
#define PELLIX_COPYFIT_ELEMENT(Element, ...) VESSA_COPYFIT_OPERATIONS(Element)
#define PELLIX_ADJUSTMENT_ELEMENT(Element, ...) VESSA_ADJUSTMENT_OPERATIONS(Element)
#include "model/interfaces/StyleElements.def"

    // Keep-lines values (lines at start and at end of a paragraph).
    virtual const int32& GetKLTStartLinesAdjustment() const = 0;
    virtual void SetKLTStartLinesAdjustment(const int32& lines) = 0;
    virtual const int32& GetKLTEndLinesAdjustment() const = 0;
    virtual void SetKLTEndLinesAdjustment(const int32& lines) = 0;

    // The rule list. QueryNthPellixRule hands out a reference (nil outside 0 .. count - 1).
    virtual int32 GetPellixRuleCount() const = 0;
    virtual IPellixRule* QueryNthPellixRule(int32 index) const = 0;
    // 0, or 1 for a nil rule (persistent style: a rule that is no persistent object), or
    // kPellixDuplicateRuleError when an equal rule is listed.
    virtual ErrorCode AddPellixRule(IPellixRule* rule) = 0;
    // 0, or kPellixRuleNotFoundError. The persistent style removes the listed object itself, the in-memory
    // style the first listed rule equal to the argument.
    virtual ErrorCode RemovePellixRule(IPellixRule* rule) = 0;
    // Moves the rule at `from` so that it stands at `to`. Equal indices: 0, nothing changes; otherwise an
    // index outside 0 .. count - 1 gives kPellixMoveRuleTargetError.
    virtual ErrorCode MovePellixRule(int32 from, int32 to) = 0;
};

// A range of text positions, and a range bound to the text model (story) it lies in.
#pragma once

#include "base/CoreTypes.h"
#include "objmodel/IPMUnknown.h"

#include <algorithm>
#include <climits>
#include <cstdint>

// start + length without wrapping around: an index near INT32_MAX plus a length stays at INT32_MAX (and one
// near INT32_MIN minus a length at INT32_MIN), so that clipping a caller's range to the text stays right.
inline TextIndex SaturatedEnd(TextIndex start, int32 length) {
    return static_cast<TextIndex>(std::clamp<int64_t>(int64_t{start} + length, INT32_MIN, INT32_MAX));
}

// Start and end of a range of text indices, end exclusive, with the lean of an insertion point.
class RangeData {
public:
    enum Lean { kLeanForward, kLeanBack };

    RangeData() = default;
    RangeData(TextIndex start, TextIndex end, Lean lean = kLeanForward)
        : fStart(start < end ? start : end), fEnd(start < end ? end : start), fLean(lean) {}
    // An insertion point.
    explicit RangeData(TextIndex caret, Lean lean = kLeanForward) : fStart(caret), fEnd(caret), fLean(lean) {}

    TextIndex Start(Lean* lean = nullptr) const {
        if (lean) *lean = fLean;
        return fStart;
    }
    TextIndex End() const { return fEnd; }
    int32 Length() const { return fEnd - fStart; }
    bool IsInsertionPoint() const { return fStart == fEnd; }
    friend bool operator==(const RangeData&, const RangeData&) = default;

private:
    TextIndex fStart = -1;
    TextIndex fEnd = -1;
    Lean fLean = kLeanForward;
};

namespace Host {

// A range in one text model. Holds a reference to the model object, so the range stays usable while the
// caller keeps it. Reach the model's interfaces with InterfacePtr<I>(range.GetModel(), UseDefaultIID()).
class TextRange {
public:
    TextRange() = default;
    TextRange(const IPMUnknown* model, TextIndex start, int32 length)
        : TextRange(model, RangeData(start, start + length)) {}
    TextRange(const IPMUnknown* model, const RangeData& range)
        : fModel(model ? static_cast<IPMUnknown*>(model->QueryInterface(IID_IUNKNOWN)) : nullptr), fRange(range) {}

    // The text model object, without a reference for the caller (nil for a range of no model).
    const IPMUnknown* GetModel() const { return fModel.get(); }
    const RangeData& GetRange() const { return fRange; }
    TextIndex Start() const { return fRange.Start(); }
    TextIndex End() const { return fRange.End(); }
    int32 Length() const { return fRange.Length(); }
    // A model is set and the range does not start before the text.
    bool IsValid() const { return fModel && fRange.Start() >= 0; }

    friend bool operator==(const TextRange& a, const TextRange& b) {
        return a.fModel.get() == b.fModel.get() && a.fRange == b.fRange;
    }

private:
    InterfacePtr<IPMUnknown> fModel;
    RangeData fRange;
};

}  // namespace Host

// A test-only character attribute report that asks composition for adornment class `Adornment` (0: none).
#pragma once

#include "objmodel/CPMUnknown.h"
#include "text/IAttrReport.h"

namespace corvane::test {

// Adornment is the class ID value handed to AddTextAdornment, and Continues is what
// AutomaticContinuation answers.
template <uint32 Adornment, bool16 Continues = kFalse>
class MarkerAttrReport final : public CPMUnknown<IAttrReport> {
public:
    using CPMUnknown::CPMUnknown;
    bool16 IsParagraphAttribute() override { return kFalse; }
    bool16 LastsThroughStyleChange() override { return kTrue; }
    bool16 AutomaticContinuation() override { return Continues; }
    bool16 CanBeInStyle() override { return kTrue; }
    int16 RequiresRecomposition() override { return 2; }
    void TellComposition(ICompositionStyle*, IDrawingStyle* drawing) override {
        // Registers the adornment under this report's own class; with no drawing style nothing is
        // added.
        if (drawing) drawing->AddTextAdornment(::GetClass(this), ClassID(Adornment), nullptr);
    }
    // Left empty: the report adds no description text.
    void AppendDescription(PMString*, IDataBase*, const AttributeBossList*) override {}
};

}  // namespace corvane::test

// A graphics port that records every call, for tests: what was drawn, in which order, with which numbers,
// and under which transform.
#pragma once

#include "base/PMRect.h"
#include "draw/IGraphicsPort.h"
#include "draw/StandaloneUnknown.h"

#include <string>
#include <vector>

namespace corvane::test {

struct GraphicsCall {
    enum class Op {
        kNewPath,
        kMoveTo,
        kLineTo,
        kClosePath,
        kRectangle,
        kFill,
        kStroke,
        kSetRGBColor,
        kSetOpacity,
        kSetLineWidth,
        kSaveState,
        kRestoreState,
        kTranslate,
        kConcat,
        kSelectFont,
        kShowGlyphs
    };
    Op op = Op::kNewPath;
    // The numbers as passed: coordinates, components, opacity and targets, point size and scales. For
    // ShowGlyphs: the baseline y (the glyph positions are in `xs`).
    std::vector<double> args;
    const host::font::Face* face = nullptr;  // SelectFont, and the font in effect for ShowGlyphs
    double pointSize = 0;                    // the size in effect (SelectFont, ShowGlyphs)
    std::vector<uint32> glyphs;              // ShowGlyphs
    std::vector<double> xs;                  // ShowGlyphs
    // The transform in effect when the call was made (SaveState/RestoreState, Translate and Concat are
    // followed, so glyph positions can be checked in page coordinates).
    PMMatrix transform;

    // A short text such as "rect 10 20 30 40" or "glyphs 3 @y=12": handy in test failure messages.
    std::string Describe() const;
};

class RecordingGraphicsPort final : public host::draw::StandaloneUnknown<IGraphicsPort> {
public:
    using Op = GraphicsCall::Op;

    const std::vector<GraphicsCall>& Calls() const { return fCalls; }
    // The calls of one kind, in order.
    std::vector<GraphicsCall> CallsOf(Op op) const;
    // Describe() of every call, in order.
    std::vector<std::string> Log() const;
    void Clear();

    void NewPath() override;
    void MoveTo(PMReal x, PMReal y) override;
    void LineTo(PMReal x, PMReal y) override;
    void ClosePath() override;
    void Rectangle(PMReal x, PMReal y, PMReal width, PMReal height) override;
    void Fill() override;
    void Stroke() override;
    void SetRGBColor(PMReal red, PMReal green, PMReal blue) override;
    void SetOpacity(PMReal opacity, int32 targets) override;
    void SetLineWidth(PMReal width) override;
    void SaveState() override;
    void RestoreState() override;
    void Translate(PMReal tx, PMReal ty) override;
    void Concat(PMReal a, PMReal b, PMReal c, PMReal d, PMReal tx, PMReal ty) override;
    using IGraphicsPort::Concat;
    void SelectFont(const host::font::Face* face, PMReal pointSize, PMReal horizontalScale,
                    PMReal verticalScale) override;
    void ShowGlyphs(const uint32* glyphs, const PMReal* xs, int32 count, PMReal y) override;

private:
    GraphicsCall& Add(Op op, std::vector<double> args = {});

    struct State {
        PMMatrix transform;
        const host::font::Face* face = nullptr;
        double pointSize = 0;
    };
    std::vector<GraphicsCall> fCalls;
    State fState;
    std::vector<State> fSaved;
};

}  // namespace corvane::test

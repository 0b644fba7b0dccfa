/*
 * Implements the recording port: each drawing call appends a GraphicsCall through Add, which
 * stamps it with the transform, face and point size in effect at that moment. A small state runs
 * beside the log: SaveState pushes a copy of it, RestoreState pops it, Translate and Concat
 * compose into its transform, and SelectFont sets its face and size. CallsOf and Log only read the
 * log, and Clear resets log, state and save stack together.
 */
#include "support/RecordingGraphicsPort.h"

#include <sstream>

namespace corvane::test {

namespace {
const char* OpName(GraphicsCall::Op op) {
    using Op = GraphicsCall::Op;
    // Unnamed values give "?", e.g. an Op made by casting an integer outside the enumerators.
    switch (op) {
    case Op::kNewPath: return "newpath";
    case Op::kMoveTo: return "moveto";
    case Op::kLineTo: return "lineto";
    case Op::kClosePath: return "closepath";
    case Op::kRectangle: return "rect";
    case Op::kFill: return "fill";
    case Op::kStroke: return "stroke";
    case Op::kSetRGBColor: return "rgb";
    case Op::kSetOpacity: return "opacity";
    case Op::kSetLineWidth: return "linewidth";
    case Op::kSaveState: return "save";
    case Op::kRestoreState: return "restore";
    case Op::kTranslate: return "translate";
    case Op::kConcat: return "concat";
    case Op::kSelectFont: return "font";
    case Op::kShowGlyphs: return "glyphs";
    }
    return "?";
}
}  // namespace

std::string GraphicsCall::Describe() const {
    std::ostringstream s;
    s << OpName(op);
    // Glyph calls print their count and baseline instead of raw numbers, e.g. three glyphs on
    // baseline 12 give "glyphs 3 @y=12"; with no args the y shows as 0.
    if (op == Op::kShowGlyphs) {
        s << ' ' << glyphs.size() << " @y=" << (args.empty() ? 0.0 : args[0]);
        return s.str();
    }
    for (double v : args) s << ' ' << v;
    return s.str();
}

std::vector<GraphicsCall> RecordingGraphicsPort::CallsOf(Op op) const {
    std::vector<GraphicsCall> out;
    for (const GraphicsCall& c : fCalls)
        if (c.op == op) out.push_back(c);
    return out;
}

std::vector<std::string> RecordingGraphicsPort::Log() const {
    std::vector<std::string> out;
    out.reserve(fCalls.size());
    for (const GraphicsCall& c : fCalls) out.push_back(c.Describe());
    return out;
}

void RecordingGraphicsPort::Clear() {
    fCalls.clear();
    fState = State{};
    fSaved.clear();
}

// The returned reference stays valid only until the next push_back, so callers must use it before
// recording anything else.
GraphicsCall& RecordingGraphicsPort::Add(Op op, std::vector<double> args) {
    GraphicsCall call;
    call.op = op;
    call.args = std::move(args);
    call.transform = fState.transform;
    call.face = fState.face;
    call.pointSize = fState.pointSize;
    fCalls.push_back(std::move(call));
    return fCalls.back();
}

void RecordingGraphicsPort::NewPath() { Add(Op::kNewPath); }
void RecordingGraphicsPort::MoveTo(PMReal x, PMReal y) { Add(Op::kMoveTo, {x, y}); }
void RecordingGraphicsPort::LineTo(PMReal x, PMReal y) { Add(Op::kLineTo, {x, y}); }
void RecordingGraphicsPort::ClosePath() { Add(Op::kClosePath); }
void RecordingGraphicsPort::Rectangle(PMReal x, PMReal y, PMReal width, PMReal height) {
    Add(Op::kRectangle, {x, y, width, height});
}
void RecordingGraphicsPort::Fill() { Add(Op::kFill); }
void RecordingGraphicsPort::Stroke() { Add(Op::kStroke); }
void RecordingGraphicsPort::SetRGBColor(PMReal red, PMReal green, PMReal blue) {
    Add(Op::kSetRGBColor, {red, green, blue});
}
void RecordingGraphicsPort::SetOpacity(PMReal opacity, int32 targets) {
    Add(Op::kSetOpacity, {opacity, double(targets)});
}
void RecordingGraphicsPort::SetLineWidth(PMReal width) { Add(Op::kSetLineWidth, {width}); }

// The call is added before the push, so it carries the transform in effect before the save.
void RecordingGraphicsPort::SaveState() {
    Add(Op::kSaveState);
    fSaved.push_back(fState);
}

void RecordingGraphicsPort::RestoreState() {
    // Recorded before the pop, so the restore call itself carries the inner state it ends.
    Add(Op::kRestoreState);
    if (fSaved.empty()) return;  // unmatched: recorded, but the state stays
    fState = fSaved.back();
    fSaved.pop_back();
}

void RecordingGraphicsPort::Translate(PMReal tx, PMReal ty) {
    // Added before composing, so a Translate call records the transform it was applied to, not the
    // result.
    Add(Op::kTranslate, {tx, ty});
    fState.transform = fState.transform.Concat(PMMatrix::Translation(tx, ty));
}

void RecordingGraphicsPort::Concat(PMReal a, PMReal b, PMReal c, PMReal d, PMReal tx, PMReal ty) {
    Add(Op::kConcat, {a, b, c, d, tx, ty});
    fState.transform = fState.transform.Concat(PMMatrix(a, b, c, d, tx, ty));
}

void RecordingGraphicsPort::SelectFont(const host::font::Face* face, PMReal pointSize, PMReal horizontalScale,
                                       PMReal verticalScale) {
    // The state is set before Add, so the SelectFont call records the new face and size.
    fState.face = face;
    fState.pointSize = pointSize;
    Add(Op::kSelectFont, {pointSize, horizontalScale, verticalScale});
}

void RecordingGraphicsPort::ShowGlyphs(const uint32* glyphs, const PMReal* xs, int32 count, PMReal y) {
    // The call is recorded even when count is zero or a pointer is null; its glyphs and xs then
    // stay empty.
    GraphicsCall& call = Add(Op::kShowGlyphs, {y});
    if (count <= 0 || glyphs == nullptr || xs == nullptr) return;
    call.glyphs.assign(glyphs, glyphs + count);
    call.xs.assign(xs, xs + count);
}

}  // namespace corvane::test

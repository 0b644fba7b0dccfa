// The graphics port: where pages, text and adornments are drawn.
//
// Coordinates are points with y growing downward (the layout's own convention). A path is built with
// NewPath, MoveTo, LineTo, Rectangle and ClosePath and used up by Fill or Stroke. Colour, opacity, line
// width, the current transform and the current font form the graphics state, which SaveState and
// RestoreState push and pop. Ports are total: a nil face, a restore without a save, a transform that cannot
// be inverted or a coordinate that is not finite is ignored, never an error that stops later drawing.
#pragma once

#include "base/PMRect.h"
#include "draw/DrawIDs.h"
#include "objmodel/IPMUnknown.h"

namespace host::font {
class Face;
}

class IGraphicsPort : public IPMUnknown {
public:
    enum { kDefaultIID = 0x1605 };

    // What SetOpacity applies to (bits; combine them to set both).
    enum OpacityTarget : int32 { kFillOpacity = 1, kStrokeOpacity = 2 };

    // Paths.
    virtual void NewPath() = 0;
    virtual void MoveTo(PMReal x, PMReal y) = 0;
    virtual void LineTo(PMReal x, PMReal y) = 0;
    virtual void ClosePath() = 0;
    // Adds a closed rectangle with its top-left corner at (x, y).
    virtual void Rectangle(PMReal x, PMReal y, PMReal width, PMReal height) = 0;
    // Paint the current path, then clear it.
    virtual void Fill() = 0;
    virtual void Stroke() = 0;

    // Graphics state. Colour components and opacities are fractions, clamped to 0..1.
    virtual void SetRGBColor(PMReal red, PMReal green, PMReal blue) = 0;
    virtual void SetOpacity(PMReal opacity, int32 targets = kFillOpacity) = 0;
    virtual void SetLineWidth(PMReal width) = 0;
    virtual void SaveState() = 0;
    virtual void RestoreState() = 0;

    // Transforms, applied before the current one: (x, y) -> (a x + c y + tx, b x + d y + ty).
    virtual void Translate(PMReal tx, PMReal ty) = 0;
    virtual void Concat(PMReal a, PMReal b, PMReal c, PMReal d, PMReal tx, PMReal ty) = 0;
    void Concat(const PMMatrix& m) { Concat(m.A(), m.B(), m.C(), m.D(), m.Tx(), m.Ty()); }

    // Text. SelectFont sets the face and size, with horizontal and vertical scales of the glyph shapes;
    // ShowGlyphs draws `count` glyphs on the baseline `y`, glyph i with its origin at xs[i], in the current
    // colour and fill opacity. Glyphs whose id is host::font::kNoGlyph draw nothing.
    virtual void SelectFont(const host::font::Face* face, PMReal pointSize, PMReal horizontalScale = 1.0,
                            PMReal verticalScale = 1.0) = 0;
    virtual void ShowGlyphs(const uint32* glyphs, const PMReal* xs, int32 count, PMReal y) = 0;
};

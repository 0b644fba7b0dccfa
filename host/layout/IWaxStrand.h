// Wax: the composed lines of a story (IWaxStrand 0x247 on the story's wax strand, class 0x228).
//
// A wax line is one composed line: its text range, its place in its parcel and its runs; a wax run is the
// part of a line in one font and size, with its glyphs. Lines of all the story's threads are in one strand,
// in text order (primary text first, then footnotes and table cells as the story stores them).
//
// Coordinates: a line's y is its baseline, in the inner coordinates of its parcel (y downward, the same
// reference as the parcel's bounds). The line's horizontal origin is the x where its content starts, in the
// same coordinates. Runs and glyphs are placed relative to the line's horizontal origin: adornments draw in
// line coordinates (x from the line's origin, y as in the parcel).
//
// Lifetime: lines and runs are reference counted. Recomposition replaces lines; a line or run held across a
// recomposition stays valid memory but is detached (its strand answers nil). Iterators find their place
// again by text index.
#pragma once

#include "base/K2Vector.h"
#include "base/PMRect.h"
#include "layout/LayoutIDs.h"
#include "layout/ParcelKey.h"
#include "objmodel/IPMUnknown.h"

#include <cstdint>
#include <memory>

namespace host::font {
class Face;
}
class ITextModel;
class IWaxStrand;
class IWaxRun;

class IWaxLine : public IPMUnknown {
public:
    enum { kDefaultIID = IID_IWAXLINE.Get() };
    enum WidthKind : int32 { kAvailableWidth = 0, kContentWidth = 1 };
    // First text index and number of characters (paragraph mark, forced break and trailing spaces included).
    virtual TextIndex TextOrigin() const = 0;
    virtual int32 GetTextSpan() const = 0;
    // Baseline y and horizontal origin (parcel inner coordinates).
    virtual PMReal GetYPosition() const = 0;
    virtual PMReal GetXPosition() const = 0;
    // kContentWidth: the width of the content as set (after justification, trailing spaces excluded);
    // kAvailableWidth: the width the line could fill (column or cell width less indents and wrap).
    virtual PMReal GetWidth(int32 kind = kContentWidth) const = 0;
    virtual PMReal GetAscent() const = 0;
    virtual PMReal GetDescent() const = 0;
    // The distance from the previous line's baseline used for this line (leading, or the first-baseline
    // offset at the top of a parcel).
    virtual PMReal GetLeading() const = 0;
    virtual ParcelKey GetParcelKey() const = 0;
    // True when composition had to break one of the line's keep options (keep lines together, keep with
    // next, keep rows together) to place it: the line stands at the top of a parcel where a keep wanted it
    // elsewhere, and there was no room to honour it.
    virtual bool16 GetKeepsViolated() const = 0;
    virtual bool16 IsFirstLineOfParagraph() const = 0;
    virtual bool16 IsLastLineOfParagraph() const = 0;

    virtual int32 GetRunCount() const = 0;
    // The n-th run (with a reference); nil outside.
    virtual IWaxRun* QueryRun(int32 n) const = 0;
    // True when `run` is the line's last run.
    virtual bool16 IsLastRun(const IWaxRun* run) const = 0;
    // The strand (with a reference); nil once the line was replaced by recomposition.
    virtual IWaxStrand* QueryWaxStrand() const = 0;
    virtual ITextModel* QueryTextModel() const = 0;
};

// On a wax line (0x24C): its shape.
class IWaxLineShape : public IPMUnknown {
public:
    enum { kDefaultIID = 0x24C };
    // The line's bounds: left and right are the content's horizontal extent in parcel coordinates; top and
    // bottom are baseline - ascent and baseline + descent.
    virtual PMRect GetBounds() const = 0;
    virtual PMLineSeg GetLineSeg() const = 0;
};

class IWaxRun : public IPMUnknown {
public:
    enum { kDefaultIID = IID_IWAXRUN.Get() };
    // The line (with a reference).
    virtual IWaxLine* QueryWaxLine() const = 0;
    // x of the run's first glyph, from the line's horizontal origin.
    virtual PMReal GetXPosition() const = 0;
    virtual TextIndex TextOrigin() const = 0;
    virtual int32 GetCharCount() const = 0;
};

// On a wax run (0x24E): its glyphs. Characters and glyphs match by index (one glyph per character; a line
// ended by a hyphen has one extra glyph at its end, and a tab with a leader has its leader glyphs, of no advance,
// after the glyphs of the run's characters). Characters that draw nothing (tab, paragraph mark,
// forced break, inline objects) have the glyph ID kNoGlyph (-1 as a signed number).
class IWaxGlyphs : public IPMUnknown {
public:
    enum { kDefaultIID = 0x24E };
    static constexpr uint32 kNoGlyph = 0xFFFFFFFFu;
    virtual int32 GetGlyphCount() const = 0;
    virtual const uint32* GetGlyphIDs() const = 0;
    // Advance widths in points, with spacing, tracking and scaling applied.
    virtual const PMReal* GetGlyphWidths() const = 0;
    // x of each glyph from the run's origin.
    virtual const PMReal* GetGlyphXPositions() const = 0;
    // The glyph's transform within the line: translation to its x from the line origin and to the baseline,
    // scaled by the run's horizontal scale and the line's glyph scaling.
    virtual PMMatrix GetGlyphMatrix(int32 n) const = 0;
    // Total width of the glyphs from glyph `from` on.
    virtual PMReal GetTotalWidth(int32 from = 0) const = 0;
    // The first character glyph n draws, from the run's first character (IWaxRun::TextOrigin); -1 outside the
    // glyphs. Glyphs and characters need not pair one for one: a glyph may draw several characters (a
    // ligature, a letter composed with its accent) and several glyphs one character.
    virtual int32 GetGlyphCluster(int32 n) const = 0;
};

// On a wax run (0x2AA): the extent of its glyphs: left and right in line coordinates, top and bottom as the
// line's (baseline -/+ the run's ascent and descent, parcel coordinates).
class IGlyphBounds : public IPMUnknown {
public:
    enum { kDefaultIID = 0x2AA };
    virtual PMRect GetBounds() const = 0;
};

// On a wax run (0xB308): text on a path. This host sets no text on paths: never on a path.
class ITextOnPath : public IPMUnknown {
public:
    enum { kDefaultIID = 0xB308 };
    virtual bool16 IsOnPath() const = 0;
    virtual IPMUnknown* QueryPathObject() const = 0;
    virtual IPMUnknown* QueryPathGeometry() const = 0;
};

// On a wax run: what drawing it needs.
class IWaxRenderData : public IPMUnknown {
public:
    enum { kDefaultIID = IID_IWAXRENDERDATA.Get() };
    virtual const host::font::Face* GetFace() const = 0;
    virtual PMReal GetPointSize() const = 0;
    virtual PMReal GetHorizontalScale() const = 0;
    virtual PMReal GetVerticalScale() const = 0;
    // The glyph of a space of the run's font (`which` 0: U+0020).
    virtual uint32 GetSpaceGlyph(int32 which = 0) const = 0;
};

// Walks the lines of a strand. The returned lines stay valid while the iterator lives (it holds the current
// one); nil when there is no such line.
class IWaxIterator {
public:
    virtual ~IWaxIterator() = default;
    // Positions on the line holding the character at `index` (composing through it); nil for an index in
    // overset text or outside the story.
    virtual IWaxLine* GetFirstWaxLine(TextIndex index) = 0;
    virtual IWaxLine* GetNextWaxLine() = 0;
    virtual IWaxLine* GetPrevWaxLine() = 0;
    virtual IWaxLine* GetCurrentWaxLine() const = 0;
};

class IWaxStrand : public IPMUnknown {
public:
    enum { kDefaultIID = 0x247 };
    virtual std::unique_ptr<IWaxIterator> NewWaxIterator() const = 0;
    virtual ITextModel* QueryTextModel() const = 0;
    // The line holding the character at `index` (with a reference), composing through it; nil when none.
    virtual IWaxLine* QueryWaxLine(TextIndex index) const = 0;
};

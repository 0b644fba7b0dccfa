// Wax lines and runs (layout-internal): the objects behind IWaxLine and IWaxRun.
#pragma once

#include "font/LineBreaker.h"
#include "layout/IWaxStrand.h"

#include <memory>
#include <span>

namespace host::layout {

struct Parcel;
class StoryLayout;
class WaxLine;

// A run as its line keeps it, in the line's block: what composition reads of it, and what the run's interfaces
// (WaxRun, made when a client first asks the line for its runs) answer from. Its glyphs follow the line's runs in
// the block, packed; their clusters only when the glyphs do not draw the run's characters one for one.
struct KeptRun {
    // How the glyphs are packed.
    struct Packing {
        bool placed = false;   // x positions kept (they do not follow from the advances)
        bool wideIds = false;  // glyph ids kept as 32 bits (an id past 16 bits)
        bool clusters = false;  // each glyph's first character kept (16 bits, from the run's first character)
        uint16 advances = 0;    // the run's distinct advances, each glyph naming one; 0: one advance per glyph
        size_t Bytes(size_t glyphs) const;
    };

    // A run of `line` whose glyphs are kept at `data` (packed as `packing` says); without x positions when each
    // glyph's follows from the one before (x[i] = x[i - 1] + advances[i - 1], from `origin`).
    KeptRun(const host::font::GlyphRun& run, TextIndex relStart, double origin, const std::byte* data, Packing packing);

    double PointSize() const { return pointSize; }
    // Whether glyph i's x position follows from glyph i - 1's and its advance, for every glyph of `run`: a run
    // kept by a wax line then holds no x positions.
    static bool PositionsFollowAdvances(const host::font::GlyphRun& run);
    // Whether a wax line keeps the clusters of `run`: not when glyph i draws character i for every glyph, nor when
    // a cluster lies outside the 16 bits from the run's first character (the run then answers as if they did).
    static bool KeepsClusters(const host::font::GlyphRun& run);

    size_t Count() const { return static_cast<size_t>(glyphCount); }
    // The glyphs as kept: the x positions (when placed), the advances (or the run's distinct advances), the glyph
    // ids (16 bits, kNoGlyph as 0xFFFF, unless wide), the clusters (when kept), then each glyph's advance index
    // (when distinct advances).
    const double* Xs() const { return packing.placed ? reinterpret_cast<const double*>(data) : nullptr; }
    const double* Advances() const { return reinterpret_cast<const double*>(data) + (packing.placed ? Count() : 0); }
    const std::byte* Ids() const {
        return reinterpret_cast<const std::byte*>(Advances() + (packing.advances ? packing.advances : Count()));
    }
    const std::byte* Clusters() const { return Ids() + Count() * (packing.wideIds ? 4 : 2); }
    double Advance(size_t i) const;
    uint32 Id(size_t i) const;
    // The first character glyph i draws, from the run's first character.
    int32 Cluster(size_t i) const;

    const host::font::Face* face;
    double pointSize, horizontalScale, verticalScale;
    double origin;
    const std::byte* data;
    int32 glyphCount, charCount;
    TextIndex relStart;  // first character, from the line's first character
    Packing packing;
};

// A run's interfaces: made for all of a line's runs when a client first asks the line for one, and kept with it.
class WaxRun final : public IWaxRun, public IWaxGlyphs, public IGlyphBounds, public ITextOnPath, public IWaxRenderData {
public:
    WaxRun(WaxLine* line, const KeptRun* run) : fLine(line), fRun(run) {}

    IPMUnknown* QueryInterface(PMIID iid) const override;
    void AddRef() const override;
    void Release() const override;
    Boss* GetBossObject() const override { return nullptr; }

    // IWaxRun
    IWaxLine* QueryWaxLine() const override;
    PMReal GetXPosition() const override { return fRun->origin; }
    TextIndex TextOrigin() const override;
    int32 GetCharCount() const override { return fRun->charCount; }
    // IWaxGlyphs
    int32 GetGlyphCount() const override { return fRun->glyphCount; }
    const uint32* GetGlyphIDs() const override;
    const PMReal* GetGlyphWidths() const override;
    const PMReal* GetGlyphXPositions() const override;
    PMMatrix GetGlyphMatrix(int32 n) const override;
    PMReal GetTotalWidth(int32 from) const override;
    int32 GetGlyphCluster(int32 n) const override;
    // IGlyphBounds
    PMRect GetBounds() const override;
    // ITextOnPath
    bool16 IsOnPath() const override { return kFalse; }
    IPMUnknown* QueryPathObject() const override { return nullptr; }
    IPMUnknown* QueryPathGeometry() const override { return nullptr; }
    // IWaxRenderData
    const host::font::Face* GetFace() const override { return fRun->face; }
    PMReal GetPointSize() const override { return fRun->pointSize; }
    PMReal GetHorizontalScale() const override { return fRun->horizontalScale; }
    PMReal GetVerticalScale() const override { return fRun->verticalScale; }
    uint32 GetSpaceGlyph(int32 which) const override;

private:
    WaxLine* fLine;
    const KeptRun* fRun;
    // What drawing asks for, made on its first request: the widths, the x positions from the run's origin, those
    // from the line's origin (when the run keeps no x positions), then the glyph ids.
    mutable std::unique_ptr<std::byte[]> fDrawn;
    const PMReal* Drawn() const;
    size_t DrawnReals() const { return (fRun->packing.placed ? 2 : 3) * fRun->Count(); }
    // Glyph n's x position from the line's origin (n < the glyph count), in constant time.
    double X(size_t n) const;
};

class WaxLine final : public IWaxLine, public IWaxLineShape {
public:
    // A line of `parcel` (text indices relative to the parcel's start) made from a composed line.
    WaxLine(Parcel* parcel, const host::font::Line& line, double x, double y, double leading, double availableWidth);
    // A line standing for a part of a table (no runs): its y is the part's bottom.
    WaxLine(Parcel* parcel, TextIndex first, int32 span, double x, double y, double width, double height);
    ~WaxLine();
    WaxLine(const WaxLine&) = delete;
    WaxLine& operator=(const WaxLine&) = delete;
    // Lines come from a pool of their own (see BlockPool.h).
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;

    IPMUnknown* QueryInterface(PMIID iid) const override;
    void AddRef() const override { ++fRefCount; }
    void Release() const override {
        if (--fRefCount == 0) delete this;
    }
    Boss* GetBossObject() const override { return nullptr; }

    // IWaxLine
    TextIndex TextOrigin() const override;
    int32 GetTextSpan() const override { return fSpan; }
    PMReal GetYPosition() const override { return fY; }
    PMReal GetXPosition() const override { return fX; }
    PMReal GetWidth(int32 kind) const override { return kind == kContentWidth ? fWidth : fAvailable; }
    PMReal GetAscent() const override { return fAscent; }
    PMReal GetDescent() const override { return fDescent; }
    PMReal GetLeading() const override { return fLeading; }
    ParcelKey GetParcelKey() const override;
    bool16 GetKeepsViolated() const override { return fKeepsViolated; }
    bool16 IsFirstLineOfParagraph() const override { return fFirstOfPara; }
    bool16 IsLastLineOfParagraph() const override { return fLastOfPara; }
    int32 GetRunCount() const override { return fRunCount; }
    IWaxRun* QueryRun(int32 n) const override;
    bool16 IsLastRun(const IWaxRun* run) const override;
    IWaxStrand* QueryWaxStrand() const override;
    ITextModel* QueryTextModel() const override;
    // IWaxLineShape
    PMRect GetBounds() const override;
    PMLineSeg GetLineSeg() const override;

    // Composition's side.
    TextIndex RelStart() const { return fRelStart; }
    Parcel* GetParcel() const { return fParcel; }
    // The line's place among its parcel's lines (set when the parcel's lines are committed).
    size_t Index() const { return fIndex; }
    void SetIndex(size_t index) { fIndex = static_cast<uint32>(index); }
    // The parcel lets go of the line (recomposition replaced it). A line held elsewhere too (an iterator, a
    // client) is cut loose from the parcel: it keeps its story and its absolute text index. One that only the
    // parcel holds goes with it: nothing can ask it anything any more, so it is left as it is.
    void LeaveParcel();
    void MoveBy(double dy) { fY += dy; }
    // Moves the line as it is into `parcel` (recomposition slid it there): its first character `origin` (absolute;
    // the parcel's start must be set already), its left edge `x`, its baseline `y` and its leading.
    void MoveTo(Parcel* parcel, TextIndex origin, double x, double y, double leading);
    // Text was inserted (delta > 0) or deleted before the line, within its parcel.
    void ShiftText(int32 delta) { fRelStart += delta; }
    // The line holds the text from `origin` on (an absolute index; the parcel's start must be set already).
    void SetTextOrigin(TextIndex origin);
    void SetKeepsViolated(bool v) { fKeepsViolated = v; }
    void SetParagraphEnds(bool first, bool last) {
        fFirstOfPara = first;
        fLastOfPara = last;
    }
    std::span<const KeptRun> Runs() const { return {fRuns, static_cast<size_t>(fRunCount)}; }
    bool IsTablePart() const { return fTablePart; }

private:
    // Copies the line's runs into the line's own block (see fRuns), packed (see KeptRun::Packing).
    void KeepRuns(const host::font::Line& line);
    // The runs' interfaces, made on first request.
    WaxRun* Views() const;

    // What few lines need, made when one does: the story once detached (so that the line can still name it), and
    // the runs' interfaces once a client asked for them.
    struct Extras {
        InterfacePtr<IPMUnknown> model;
        WaxRun* views = nullptr;
    };
    Extras& Extra() const;

    // What walking, detaching and dropping a line read comes first, in the first of its two cache lines.
    mutable int32 fRefCount = 1;
    int32 fRunCount = 0;
    Parcel* fParcel;
    // The runs and then their glyphs, in one block made at its size once (fBlockBytes): runs never move while the
    // line lives.
    KeptRun* fRuns = nullptr;
    mutable std::unique_ptr<Extras> fExtras;
    TextIndex fRelStart;  // relative to the parcel's start; absolute once detached
    int32 fSpan;
    uint32 fBlockBytes = 0;
    uint32 fIndex = 0;
    ParcelKey fKey;
    bool fKeepsViolated = false, fFirstOfPara = false, fLastOfPara = false, fTablePart = false;
    double fX, fY, fWidth, fAvailable, fAscent, fDescent, fLeading;
};

}  // namespace host::layout

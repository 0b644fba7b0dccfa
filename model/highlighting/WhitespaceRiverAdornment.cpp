// The whitespace-river highlight: paints the word spaces of a run that belong to a river, a chain of
// spaces through at least the preferences' minimum river length of consecutive lines of one column. With a
// length of 1 every word space is painted. Detection works on the composed lines at draw time.
#include "model/highlighting/CPellixChangesAdornment.h"
#include "model/highlighting/WhitespaceRiverSearch.h"
#include "model/interfaces/IPellixPreferences.h"
#include "model/interfaces/ModelIDs.h"

#include "draw/IGraphicsPort.h"
#include "layout/IWaxStrand.h"
#include "text/ITextModel.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using corvane::model::IsWhiteSpace;
using corvane::model::NeighbourMap;
using corvane::model::WhiteSpaceRange;

// The host's draw priority 0x00004CCD: over the glyphs.
constexpr int32 kOverTextPriority = 0x00004CCD;
constexpr char32_t kNoBreakSpace = 0x00A0;

// What painting a run's spaces needs.
struct RunSpaces {
    InterfacePtr<IWaxLine> line;
    IGraphicsPort* port = nullptr;
    PMRect glyphBounds;
    std::u32string text;  // the characters to process (trailing spaces of a line's last run dropped)
    IWaxGlyphs* glyphs = nullptr;
    const uint32* ids = nullptr;
    const PMReal* widths = nullptr;
    int32 glyphCount = 0;
};

// Calls visit(character, glyph, x, width) for each glyph of a run from `x` on, with the first character the
// glyph draws: glyphs and characters need not pair one for one (a ligature, a letter composed with its
// accent). The walk ends at a glyph of a character past `text`.
template <class Visit>
void ForEachGlyph(const IWaxGlyphs* glyphs, const PMReal* widths, int32 count, const std::u32string& text, PMReal x,
                  Visit&& visit) {
    for (int32 g = 0; g < count; ++g) {
        const int32 c = glyphs->GetGlyphCluster(g);
        if (c < 0 || size_t(c) >= text.size()) return;
        visit(text[size_t(c)], g, x, widths[g]);
        x += widths[g];
    }
}

// The number of characters of `text` to paint: a line's last run keeps its trailing whitespace out, unless
// it is all whitespace.
size_t ProcessedLength(const std::u32string& text, bool lastRun) {
    if (!lastRun) return text.size();
    size_t n = text.size();
    while (n > 0 && IsWhiteSpace(text[n - 1])) --n;
    return n == 0 ? text.size() : n;
}

// Fills `spaces` for a run; false when something the painting needs is missing.
bool PrepareRun(GraphicsData* graphicsData, IWaxGlyphs* glyphs, IWaxRun* run, RunSpaces* spaces) {
    spaces->line = InterfacePtr<IWaxLine>(run->QueryWaxLine());
    spaces->port = graphicsData->GetGraphicsPort();
    if (!spaces->line || !spaces->port || !glyphs) return false;
    InterfacePtr<ITextModel> model(spaces->line->QueryTextModel());
    InterfacePtr<IGlyphBounds> bounds(glyphs, UseDefaultIID());
    if (!model || !bounds) return false;
    spaces->glyphBounds = bounds->GetBounds();
    model->CopyText(run->TextOrigin(), run->GetCharCount(), spaces->text);
    spaces->text.resize(ProcessedLength(spaces->text, spaces->line->IsLastRun(run)));
    spaces->glyphs = glyphs;
    spaces->ids = glyphs->GetGlyphIDs();
    spaces->widths = glyphs->GetGlyphWidths();
    spaces->glyphCount = spaces->ids && spaces->widths ? glyphs->GetGlyphCount() : 0;
    return true;
}

void PaintSpace(const RunSpaces& spaces, const K2Vector<PMReal>& color, PMReal x, PMReal width) {
    spaces.port->NewPath();
    spaces.port->Rectangle(x, spaces.glyphBounds.Top(), width, spaces.glyphBounds.Height());
    spaces.port->SetRGBColor(color[0], color[1], color[2]);
    spaces.port->Fill();
}

// The neighbour lines of a run's line on both sides, for one split of the lines a river needs.
struct Neighbours {
    NeighbourMap before, after;
};

class PellixWhitespaceRiverHighlightingAdornment final : public CPellixChangesAdornment {
public:
    using CPellixChangesAdornment::CPellixChangesAdornment;

    int32 GetDrawPriority() override { return kOverTextPriority; }
    UID GetColorUID(const IPellixPreferences* preferences) const override {
        return preferences ? preferences->GetHighlightWSRColor() : kInvalidUID;
    }

    void Draw(GraphicsData* graphicsData, int32 drawFlags, IWaxRun* run, IWaxRenderData* renderData, IWaxGlyphs* glyphs,
              IPMUnknown*) override {
        DrawContext context;
        if (!BeginDraw(graphicsData, drawFlags, run, renderData, glyphs,
                       &IPellixPreferences::GetShouldHilightWhitespaceRivers, &context))
            return;
        const int32 length = context.preferences->GetMinimumRiverLength();
        if (length < 1) return;
        context.port->SaveState();
        context.port->SetOpacity(1.0, IGraphicsPort::kFillOpacity);
        if (length == 1)
            highlightAllWhiteSpaces(graphicsData, glyphs, renderData, run, context.color);
        else
            HighlightRivers(graphicsData, glyphs, renderData, run, context, length);
        context.port->RestoreState();
    }

    // Paints every word space of the run: whitespace drawn with the font's space glyph, and no-break spaces.
    void highlightAllWhiteSpaces(GraphicsData* graphicsData, IWaxGlyphs* glyphs, IWaxRenderData* renderData,
                                 IWaxRun* run, K2Vector<PMReal> color) const {
        RunSpaces spaces;
        if (!PrepareRun(graphicsData, glyphs, run, &spaces)) return;
        const uint32 spaceGlyph = renderData->GetSpaceGlyph(0);
        spaces.port->SaveState();
        ForEachGlyph(spaces.glyphs, spaces.widths, spaces.glyphCount, spaces.text, run->GetXPosition(),
                     [&](char32_t ch, int32 g, PMReal x, PMReal width) {
                         if (IsWhiteSpace(ch) && (spaces.ids[g] == spaceGlyph || ch == kNoBreakSpace))
                             PaintSpace(spaces, color, x, width);
                     });
        spaces.port->RestoreState();
    }

    // Records the whitespace ranges of a line under `key`; a key already there keeps its ranges.
    void findWhiteSpacesInSelectedNeighbourLine(const IWaxLine* line, NeighbourMap& map, int32 key) const {
        InterfacePtr<ITextModel> model(line->QueryTextModel());
        if (!model) return;
        std::vector<WhiteSpaceRange> ranges;
        for (int32 r = 0; r < line->GetRunCount(); ++r) {
            InterfacePtr<IWaxRun> run(line->QueryRun(r));
            InterfacePtr<IWaxGlyphs> glyphs(run, UseDefaultIID());
            if (!glyphs) break;
            InterfacePtr<IGlyphBounds> bounds(glyphs, UseDefaultIID());
            const PMReal* widths = glyphs->GetGlyphWidths();
            if (!bounds || !widths) continue;
            std::u32string text;
            model->CopyText(run->TextOrigin(), run->GetCharCount(), text);
            ForEachGlyph(glyphs.get(), widths, glyphs->GetGlyphCount(), text, line->GetXPosition() + run->GetXPosition(),
                         [&](char32_t ch, int32, PMReal x, PMReal width) {
                             if (IsWhiteSpace(ch)) ranges.push_back({x, x + width});
                         });
        }
        map.emplace(key, std::move(ranges));
    }

    // Paints the run's whitespace that chains through the neighbour lines of both maps (or of the one that
    // is not empty).
    void highlightWhiteSpaceRiver(GraphicsData* graphicsData, IWaxGlyphs* glyphs, IWaxRenderData*, IWaxRun* run,
                                  K2Vector<PMReal> color, NeighbourMap& before, NeighbourMap& after) const {
        RunSpaces spaces;
        if (!PrepareRun(graphicsData, glyphs, run, &spaces)) return;
        const PMReal lineX = spaces.line->GetXPosition();
        spaces.port->SaveState();
        ForEachGlyph(spaces.glyphs, spaces.widths, spaces.glyphCount, spaces.text, lineX + run->GetXPosition(),
                     [&](char32_t ch, int32, PMReal x, PMReal width) {
                         if (!IsWhiteSpace(ch)) return;
                         for (PMReal at : ChainStarts(x, width, before, after))
                             PaintSpace(spaces, color, at - lineX, width);
                     });
        spaces.port->RestoreState();
    }

private:
    // The starts of the chains through the non-empty maps that begin at [x, x + width].
    static std::vector<PMReal> ChainStarts(PMReal x, PMReal width, const NeighbourMap& before,
                                           const NeighbourMap& after) {
        std::vector<PMReal> a, b;
        if (before.empty() || after.empty()) {
            corvane::model::searchOverLappedXPositions(x, width, before.empty() ? after : before, a);
            return a;
        }
        corvane::model::searchOverLappedXPositions(x, width, before, a);
        corvane::model::searchOverLappedXPositions(x, width, after, b);
        std::vector<PMReal> both;
        for (PMReal v : a)
            for (PMReal w : b)
                if (std::fabs((v - w).Get()) < PMReal::kTolerance) {
                    both.push_back(v);
                    break;
                }
        return both;
    }

    // Tries every split of the length - 1 neighbour lines between the lines before the run's line and the
    // lines after it; each split whose lines all lie in the run's column paints the chains through them. Each
    // side is walked once, and only as far as the column goes: a split needs every line up to its distance on
    // a side, so no split reaches past the first line that is missing or in another column, and a length
    // larger than the column costs no more than the column's lines.
    void HighlightRivers(GraphicsData* graphicsData, IWaxGlyphs* glyphs, IWaxRenderData* renderData, IWaxRun* run,
                         const DrawContext& context, int32 length) const {
        InterfacePtr<IWaxStrand> strand(context.line->QueryWaxStrand());
        std::unique_ptr<IWaxIterator> lines = strand ? strand->NewWaxIterator() : nullptr;
        if (!lines) return;
        const ParcelKey parcel = context.line->GetParcelKey();
        const int32 needed = length - 1;
        const std::vector<std::vector<WhiteSpaceRange>> before =
            CollectSide(lines.get(), run->TextOrigin(), parcel, needed, false);
        const std::vector<std::vector<WhiteSpaceRange>> after =
            CollectSide(lines.get(), run->TextOrigin(), parcel, needed, true);
        // Splits from the most lines before to the fewest, only those both sides can hold.
        const int64 most = std::min<int64>(needed, int64(before.size()));
        const int64 fewest = std::max<int64>(0, int64(needed) - int64(after.size()));
        for (int64 beforeCount = most; beforeCount >= fewest; --beforeCount) {
            Neighbours neighbours{Nearest(before, beforeCount), Nearest(after, needed - beforeCount)};
            highlightWhiteSpaceRiver(graphicsData, glyphs, renderData, run, context.color, neighbours.before,
                                     neighbours.after);
        }
    }

    // The whitespace ranges of the consecutive lines on one side of the line at `at`, nearest first, as long
    // as they lie in `parcel`, at most `count` of them.
    std::vector<std::vector<WhiteSpaceRange>> CollectSide(IWaxIterator* lines, TextIndex at, ParcelKey parcel,
                                                          int32 count, bool forward) const {
        std::vector<std::vector<WhiteSpaceRange>> side;
        if (!lines->GetFirstWaxLine(at)) return side;
        while (int32(side.size()) < count) {
            const IWaxLine* line = forward ? lines->GetNextWaxLine() : lines->GetPrevWaxLine();
            if (!line || line->GetParcelKey() != parcel) break;
            NeighbourMap one;
            findWhiteSpacesInSelectedNeighbourLine(line, one, 1);
            side.push_back(std::move(one[1]));
        }
        return side;
    }

    // The `count` nearest lines of a side under keys 1, 2, ...
    static NeighbourMap Nearest(const std::vector<std::vector<WhiteSpaceRange>>& side, int64 count) {
        NeighbourMap map;
        for (int64 k = 0; k < count; ++k) map.emplace(int32(k + 1), side[size_t(k)]);
        return map;
    }
};

}  // namespace

CREATE_PMINTERFACE(PellixWhitespaceRiverHighlightingAdornment, kPellixWhitespaceRiverHighlightingAdornmentImpl);

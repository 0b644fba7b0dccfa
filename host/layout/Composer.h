// The composer behind a StoryLayout (layout-internal): it fills one parcel at a time with lines and table rows
// and commits the result as wax lines. Its parts live in files of their own:
//   ComposeFill.cpp        filling a column with units, reusing the lines of the previous composition
//   ComposeKeeps.cpp       where a column may end (keep options), the break chosen when a unit does not fit
//   ComposeLines.cpp       a line of a column: stacking, the baseline grid, text wrap
//   ComposeTableRows.cpp   tables read for a column and their rows laid out from their cells
//   ComposeFootnotes.cpp   simple flows (footnotes and cells) and the footnotes of a column
//   ComposeCommit.cpp      a filled column turned into wax lines, footnote and cell parcels placed
//   ComposeSlide.cpp       lines recomposition lets go of, taken as they are where their text moved to
// StoryLayout.cpp drives it (composition on demand); StoryDamage.cpp and StoryQueries.cpp hold the damage
// bookkeeping and the answers.
#pragma once

#include "font/LineBreaker.h"
#include "layout/ITableModel.h"
#include "layout/Paragraphs.h"
#include "layout/StoryLayout.h"
#include "layout/Wax.h"

#include <algorithm>
#include <map>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

namespace host::layout {

struct StoryLayout::Impl {
    // A line fits when it ends no more than this below the limit.
    static constexpr double kFitTolerance = 0.001;

    // A simple flow of lines (a footnote, a table cell): stacked from y = 0.
    struct FlowLine {
        host::font::Line line;
        double x = 0;  // from the flow's left edge (a footnote's first line starts after its number)
        double baseline = 0;
        double leading = 0;
        double available = 0;
        bool first = false, last = false;
    };
    // The text positions of a flow are those of its thread when it was composed (`origin`): a thread that moved
    // since places the same lines, shifted.
    struct Flow {
        std::vector<FlowLine> lines;
        TextIndex origin = -1;  // the thread's start
        TextIndex end = -1;     // the first index not placed
        double height = 0;      // last baseline + descent
    };
    // A composed flow of a thread at one width, height limit and first-line indent.
    struct FlowKey {
        uint32 dict;
        int32 key;
        int64 width, maxHeight, firstIndent;  // thousandths of a point
        friend auto operator<=>(const FlowKey&, const FlowKey&) = default;
    };

    // One unit of a column: a text line or a table row.
    struct Unit {
        std::shared_ptr<ParaInfo> para;
        bool row = false;
        int32 idx = -1;  // lines: index in the paragraph when it started in this column (else -1); rows: row
        // a line
        host::font::Line line;
        double x = 0, available = 0, baseline = 0, leading = 0, ascent = 0, descent = 0;
        std::vector<std::pair<UID, std::shared_ptr<Flow>>> notes;  // footnotes the line refers to
        // a row
        double top = 0, height = 0;
        std::vector<std::shared_ptr<Flow>> cells;
        std::vector<double> cellLeft, cellWidth;
        InterfacePtr<WaxLine> kept;  // a line of the parcel's previous composition that stays as it was
        bool slid = false;           // `kept` moves here from another place (see ComposeSlide.cpp)

        double Bottom() const { return row ? top + height : baseline + descent; }
        // A line whose glyphs reach past the column (a character wider than a very narrow column: the breaker
        // never leaves a line empty) does not fit there. An inline object wider than the column keeps its line:
        // its frame is the size its user gave it.
        bool TooWide() const {
            return !row && line.origin + line.width > available + kFitTolerance &&
                   !para->HoldsInline(line.first, line.first + line.length);
        }
        // The state a column starts with when this unit opens it.
        ParcelEnd StateBefore() const {
            ParcelEnd e;
            if (row) {
                e.next = idx == 0 ? para->start : para->start + 1;
                e.tableRow = idx == 0 ? -1 : idx;
            } else {
                e.next = line.first;
            }
            return e;
        }
    };

    // A table as a column composes it.
    struct TableInfo {
        InterfacePtr<ITableModel> model;
        InterfacePtr<ITableRowAttributes> rowAttrs;
        std::vector<double> widths;  // fitted to the column
        int32 rows = 0, cols = 0;
        double inset = 0;
    };

    // The column a parcel gives: its inner bounds, wrap areas and where its page's top lies.
    struct Column {
        const Parcel* parcel;
        double left, right, top, bottom;
        const std::vector<PMRect>* exclusions;
        double pageTop = 0;  // spread y of the page top minus the inner-to-spread offset
    };

    struct FillResult {
        std::vector<Unit> units;
        ParcelEnd end;
    };

    // The lines of a parcel's previous composition that a new one may reuse: those wholly before
    // `keepBefore` stay, and once a new line ends where an old one starts at the same place past `changeEnd`,
    // the old ones follow.
    struct OldLines {
        const std::vector<InterfacePtr<WaxLine>>* lines = nullptr;
        TextIndex keepBefore = -1;
        TextIndex changeEnd = -1;
    };

    // Filling one column: where it is, what it holds so far and how it ends (see ComposeFill.cpp).
    struct FillState {
        FillState(const ParcelEnd& start, TextIndex end, const Parcel* before, const ParcelArea& parcelArea,
                  const OldLines& oldLines)
            : in(start),
              threadEnd(end),
              prevParcel(before),
              area(parcelArea),
              pos(start.next),
              row(start.tableRow),
              old(oldLines) {}

        const ParcelEnd& in;
        TextIndex threadEnd;
        const Parcel* prevParcel;
        const ParcelArea& area;
        Column col{};
        FillResult res;
        std::map<UID, TableInfo> tables;
        TextIndex pos;
        int32 row;
        int32 noteCount = 0;
        double noteHeights = 0;
        OldLines old;
        size_t oldNext = 0;      // the first old line not yet reused
        bool rejoined = false;   // the old lines after the change are back
        Unit cand;               // the unit that did not fit
        bool broke = false;      // the column ends before `cand`
        bool forced = false;     // ...because `cand` opens a paragraph that starts elsewhere
        bool leftEmpty = false;  // the column cannot honour a start position: it stays empty

        // Adds `u` when it ends above `limit`; otherwise it becomes the candidate the column breaks before.
        bool PlaceOrBreak(Unit&& u, double limit);
        // Whether this parcel cannot honour start position `sp` (next frame, next page).
        bool Skips(int16 sp) const;
    };

    StoryLayout& story;
    ParagraphReader reader;
    // Settings read at the start of each composition pass.
    double footBefore = 0, footBetween = 0;
    double gridStart = 0, gridIncrement = 0;
    std::map<FlowKey, std::shared_ptr<Flow>> flowCache;  // kept until their thread's text changes
    // Lines recomposition let go of, by their first text index, while a recomposition runs (ComposeSlide.cpp).
    struct SlidingLine {
        TextIndex origin = -1;
        InterfacePtr<WaxLine> line;  // nil once taken
        double offset = 0;           // its left edge from its column's
    };
    // By origin. A fill asks for ever later origins: those before `slidingFrom` are behind it.
    std::vector<SlidingLine> sliding;
    size_t slidingFrom = 0;
    // The line offered at `origin`; nil when none is.
    SlidingLine* OfferedAt(TextIndex origin);
    // The thread whose lines are offered (nil: none; its paragraphs that no change touched take them) and the last
    // of its parcels offered: the parcels after it are offered when the text reaches past every line offered (a
    // change that pulls back more than the next column holds).
    const ThreadLayout* slideThread = nullptr;
    size_t offeredThrough = 0;
    std::vector<Unit> spareUnits;  // empty; its room is the next fill's (see GiveBackUnits)

    explicit Impl(StoryLayout& s) : story(s), reader(nullptr) {}

    ITextModel* Model() { return story.Model(); }

    // Composition settings: footnote spacing and the baseline grid (StoryLayout.cpp).
    void ReadSettings();
    // Paragraphs holding anchored objects whose frames changed size since they were read compose again
    // (StoryDamage.cpp).
    void CheckInlineSizes();

    // Filling a column (ComposeFill.cpp).
    FillResult Fill(ThreadLayout* t, size_t index, const ParcelEnd& in, TextIndex threadEnd, const OldLines& old);
    bool ColumnOf(const Parcel& parcel, Column* col) const;
    void KeepLinesBeforeDamage(FillState& f);
    Unit KeptUnit(const Column& col, const InterfacePtr<WaxLine>& line, const Unit* prev);
    bool StartsElsewhere(FillState& f, const std::shared_ptr<ParaInfo>& para);
    void FillLine(FillState& f, const std::shared_ptr<ParaInfo>& para);
    void RejoinOldLines(FillState& f, TextIndex next);

    // Keeps (ComposeKeeps.cpp).
    bool BreakAllowed(const std::vector<Unit>& units, const Unit& cand, size_t b, std::map<UID, TableInfo>& tables);
    int32 LinesFrom(const ParaInfo& para, TextIndex from, double width);
    FillResult EndFill(FillState& f);

    // Lines (ComposeLines.cpp).
    Unit MakeLine(const Column& col, const std::shared_ptr<ParaInfo>& para, TextIndex pos, const Unit* prev);
    void StackLine(const Column& col, const ParaInfo& para, TextIndex pos, const Unit* prev, double floorY,
                   double inlineHeight, Unit* u) const;
    double SnapToGrid(const Column& col, double baseline) const;
    static bool FreeStretch(const Column& col, double t, double b, double* l, double* r, double* blockedBottom);
    // The lowest bottom of the wrap areas that meet the rectangle [left, right] x [top, bottom]; -infinity when
    // none does.
    static double BlockedBottom(const std::vector<PMRect>& exclusions, double left, double right, double top,
                                double bottom);

    // Tables (ComposeTableRows.cpp).
    bool ReadTable(UID table, double columnWidth, TableInfo* ti);
    bool RowKeepsWithNext(const TableInfo& ti, int32 row);
    void LayoutRow(const TableInfo& ti, UID table, int32 r, double left, double maxHeight, Unit* u);
    void FillTableRows(FillState& f, const std::shared_ptr<ParaInfo>& para);

    // Footnotes and simple flows (ComposeFootnotes.cpp).
    std::shared_ptr<Flow> ComposeFlow(const StoryThreadInfo& thread, double width, double maxHeight,
                                      double firstIndent = 0);
    void DropFlows(UID dict, int32 key);
    double FootnoteNumberRoom(TextIndex reference, TextIndex noteStart);
    void AddNotes(const Column& col, Unit* u);
    void FitNotesBelowFirstLine(const Column& col, Unit* u) const;
    double FootArea(int32 count, double heights) const;
    // Where a column's footnote area `height` tall ends: the column's bottom, or higher, above the wrap areas it
    // would meet there, so that no note is set inside one.
    static double FootBottom(const std::vector<PMRect>& exclusions, double left, double right, double bottom,
                             double height);
    // The lowest a column's units may reach above `count` footnotes of `heights` (FootBottom less their area).
    double NotesLimit(const Column& col, int32 count, double heights) const {
        const double area = FootArea(count, heights);
        return count == 0 ? col.bottom : FootBottom(*col.exclusions, col.left, col.right, col.bottom, area) - area;
    }

    // Sliding lines (ComposeSlide.cpp): the lines of a parcel about to be recomposed are offered; a line that
    // starts where one of them does in an unchanged paragraph at the same width takes it (false: break anew);
    // committed, the lines taken move into their parcel.
    void OfferLines(const Parcel& p);
    bool Slide(const FillState& f, const std::shared_ptr<ParaInfo>& para, const Unit* prev, Unit* u);
    void PlaceSlidLines(Parcel* p, const std::vector<Unit>& units);
    // Offers the lines of the parcels after those offered, as far as the one holding `pos`.
    void OfferLinesThrough(TextIndex pos);
    void ForgetSlidingLines() {
        sliding.clear();
        slidingFrom = 0;
        slideThread = nullptr;
    }

    // Committing a column (ComposeCommit.cpp).
    void Commit(ThreadLayout* t, size_t index, const ParcelEnd& in, FillResult&& fill);
    // Takes the units of a committed column back, emptied: the next fill writes its units into memory that is
    // still in cache instead of into a new block.
    void GiveBackUnits(std::vector<Unit>&& units) {
        units.clear();
        spareUnits = std::move(units);
    }
    void CommitLine(Parcel* p, Unit& u, bool violated);
    void DropLines(Parcel* p, const std::vector<Unit>& units);
    size_t CommitTablePart(Parcel* p, const std::vector<Unit>& units, size_t i, bool violated);
    void PlaceCells(Parcel* p, const Unit& row, ITableModel* tm, UID table);
    void PlaceFootnotes(Parcel* p, const std::vector<std::pair<UID, std::shared_ptr<Flow>>>& notes);
    Parcel* TransientParcel(UID dict, int32 key, ParcelKind kind);
    void PlaceFlow(Parcel* p, const std::shared_ptr<Flow>& flow, const ParcelArea& columnArea, const PMRect& bounds,
                   double yOffset);
    // The footnotes and cells placed in `column` are no longer placed there. With `hold`, their lines are held for
    // the column's commit to place again (answers the parcels holding lines); otherwise they go.
    std::vector<Parcel*> Unplace(Parcel* column, bool hold = false);
    // Footnotes the units' lines refer to but did not place, taken from any other column that holds them.
    void LetGoOfUnplacedNotes(const std::vector<Unit>& units);
    static void DropHeldLines(Parcel* p);
};

// The space between two paragraphs: the first one's space after, the second one's space before and between
// (never less than nothing).
inline double SpaceBetweenParagraphs(const ParaInfo& before, const ParaInfo& after) {
    return std::max(0.0, before.spaceAfter + after.spaceBefore + after.spaceBetween);
}

}  // namespace host::layout

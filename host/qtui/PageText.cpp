/*
 * Answers the page view's questions about composed text by turning each page's frames, parcels and
 * wax lines into lines, columns and items in page coordinates. PageLines builds a page's record
 * the first time that page is asked about and keeps it in fPageLines. StoryParcels likewise keeps
 * each story's parcels in fStories, so a story threaded over several pages is collected once.
 * PlaceAt, RangeAreas, CellAreas and ItemAreas all read those records, mapping points through each
 * line's toPage matrix. Nothing here follows later edits, so a changed document needs a new
 * DocumentText.
 */
#include "qtui/PageText.h"

#include "layout/IWaxStrand.h"
#include "layout/LayoutIDs.h"
#include "objmodel/IDataBase.h"
#include "text/ITextModel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace host::qtui {

using host::draw::ParcelLines;

namespace {

// Whether a line's last character ends it as a place to stand before rather than after: a paragraph mark,
// a break or a space.
bool EndsBeforeLastCharacter(textchar c) {
    // Sets Line::lastPlace, so a point past the end of such a line lands before that character
    // instead of at the place after it.
    return c == TextChar::kParagraphMark || c == TextChar::kLineFeed || c == TextChar::kLineSeparator || c == U' ' ||
           c == U'\t' || c == 0x00A0;
}

// The x of every boundary of the line's characters (line coordinates): before each character, then after the
// last. Characters that no run covers stand where the character before them ends.
std::vector<PMReal> CharacterBounds(IWaxLine* line) {
    // A negative text span is clamped to zero, giving a single boundary. NaN marks boundaries that
    // no glyph has set yet.
    const int32 span = std::max(line->GetTextSpan(), 0);
    const double unset = std::numeric_limits<double>::quiet_NaN();
    std::vector<PMReal> bounds(size_t(span) + 1, unset);
    for (int32 r = 0; r < line->GetRunCount(); ++r) {
        InterfacePtr<IWaxRun> run(line->QueryRun(r));
        InterfacePtr<IWaxGlyphs> glyphs(run, UseDefaultIID());
        // A run without glyph positions or widths is skipped; the fill pass at the end gives its
        // characters the x where the character before them ends.
        if (!run || !glyphs || !glyphs->GetGlyphXPositions() || !glyphs->GetGlyphWidths()) continue;
        const int32 first = run->TextOrigin() - line->TextOrigin();
        // Taking the smaller count leaves characters beyond the glyphs unset, to be filled by the
        // last pass.
        const int32 count = std::min(run->GetCharCount(), glyphs->GetGlyphCount());
        const PMReal* xs = glyphs->GetGlyphXPositions();
        const PMReal* widths = glyphs->GetGlyphWidths();
        for (int32 i = 0; i < count; ++i) {
            const int32 at = first + i;
            if (at < 0 || at >= span) continue;
            bounds[size_t(at)] = run->GetXPosition() + xs[i];
            // A glyph's right edge fills the next boundary only while it is unset, and the next
            // glyph's left x overwrites it. Example: glyph 0 at 0 with width 5, glyph 1 at 6:
            // bounds[1] becomes 5, then 6.
            if (std::isnan(bounds[size_t(at) + 1].Get()))
                bounds[size_t(at) + 1] = run->GetXPosition() + xs[i] + widths[i];
        }
    }
    // Each unset boundary takes the one before it, starting from 0: {NaN, 10, NaN} becomes {0, 10,
    // 10}.
    PMReal last = 0;
    for (PMReal& x : bounds) {
        if (std::isnan(x.Get())) x = last;
        last = x;
    }
    return bounds;
}

// Zero inside the rectangle; along each axis only the distance past the nearer edge counts.
double Distance(const PMRect& r, const PMPoint& p) {
    const double dx = std::max({r.Left() - p.X(), p.X() - r.Right(), PMReal(0)}).Get();
    const double dy = std::max({r.Top() - p.Y(), p.Y() - r.Bottom(), PMReal(0)}).Get();
    return std::hypot(dx, dy);
}

}  // namespace

// The pages are collected once, so the page count is fixed for the object's life.
DocumentText::DocumentText(IDataBase* document) : fDataBase(document), fPages(host::draw::CollectPages(document)) {}

PMRect DocumentText::GetPageSize(int32 n) const {
    if (n < 0 || n >= CountPages()) return PMRect();
    return PMRect(0, 0, fPages[size_t(n)].bounds.Width(), fPages[size_t(n)].bounds.Height());
}

// Squared distances are compared, zero for a point inside a page; the strict test lets the earlier
// page win a tie.
int32 DocumentText::PageOfSpreadPoint(UID spread, const PMPoint& point, PMPoint* onPage) const {
    int32 found = -1;
    double distance = 0;
    for (int32 n = 0; n < CountPages(); ++n) {
        const PMRect& b = fPages[size_t(n)].bounds;
        if (fPages[size_t(n)].spread != spread) continue;
        const double dx = std::max({b.Left().Get() - point.X().Get(), 0.0, point.X().Get() - b.Right().Get()});
        const double dy = std::max({b.Top().Get() - point.Y().Get(), 0.0, point.Y().Get() - b.Bottom().Get()});
        if (found < 0 || dx * dx + dy * dy < distance) {
            found = n;
            distance = dx * dx + dy * dy;
        }
    }
    if (found >= 0 && onPage) {
        const PMRect& b = fPages[size_t(found)].bounds;
        *onPage = PMPoint(point.X() - b.Left(), point.Y() - b.Top());
    }
    return found;
}

// The inverse of PageOfSpreadPoint's mapping: adds the page's top-left in spread coordinates.
UID DocumentText::SpreadOfPagePoint(int32 n, const PMPoint& onPage, PMPoint* point) const {
    if (n < 0 || n >= CountPages()) return kInvalidUID;
    const host::draw::PageInfo& page = fPages[size_t(n)];
    if (point) *point = PMPoint(page.bounds.Left() + onPage.X(), page.bounds.Top() + onPage.Y());
    return page.spread;
}

const std::vector<ParcelLines>& DocumentText::StoryParcels(UID story) const {
    auto found = fStories.find(story);
    if (found != fStories.end()) return found->second;
    InterfacePtr<ITextModel> model(fDataBase, story, UseDefaultIID());
    // A story without a text model is kept as an empty list, so it is not looked up again.
    return fStories[story] = model ? host::draw::CollectStoryParcels(model) : std::vector<ParcelLines>();
}

const DocumentText::Page& DocumentText::PageLines(int32 n) const {
    auto found = fPageLines.find(n);
    if (found != fPageLines.end()) return found->second;
    // The entry is made before the range check, so an out-of-range n keeps and returns an empty
    // Page. References to map entries stay valid when other pages are inserted later.
    Page& page = fPageLines[n];
    if (n < 0 || n >= CountPages()) return page;
    const host::draw::PageInfo& info = fPages[size_t(n)];
    const PMMatrix spreadToPage = PMMatrix::Translation(-info.bounds.Left(), -info.bounds.Top());
    for (const host::draw::FrameInfo& frame : host::draw::CollectFrames(fDataBase, info)) {
        // Every frame becomes an item, with a story or without, so that selected graphic frames
        // can be outlined too.
        page.items.push_back({frame.spline, spreadToPage.Transform(frame.bounds)});
        if (!frame.story.IsValid()) continue;
        InterfacePtr<ITextModel> model(fDataBase, frame.story, UseDefaultIID());
        if (!model) continue;
        for (const ParcelLines& parcel : StoryParcels(frame.story)) {
            // A story's parcels span all its frames; only those that lie in this frame belong to
            // this page.
            if (parcel.frameItem != frame.frameItem) continue;
            const PMMatrix parcelToPage = spreadToPage.Concat(parcel.innerToSpread);
            Column column{parcelToPage.Transform(parcel.bounds), {}, parcel.threadDict, parcel.threadStart,
                          parcel.cellInset, parcel.parcelClass == kTableCellParcelBoss};
            for (const InterfacePtr<IWaxLine>& wax : parcel.lines) {
                Line line;
                line.story = frame.story;
                line.thread = parcel.threadDict;
                line.origin = wax->TextOrigin();
                // A wax line's character x positions are relative to its own X position, so the
                // shift is folded into toPage.
                line.toPage = parcelToPage.Concat(PMMatrix::Translation(wax->GetXPosition(), 0));
                line.top = wax->GetYPosition() - wax->GetAscent();
                line.bottom = wax->GetYPosition() + wax->GetDescent();
                line.bounds = CharacterBounds(wax);
                const int32 span = int32(line.bounds.size()) - 1;
                // Example: a line "ab" plus a paragraph mark at origin 10 has span 3; the
                // character at 12 is the mark, so lastPlace is 2 and index 12 is the last place a
                // point can take.
                const bool before = span > 0 && EndsBeforeLastCharacter(model->GetChar(line.origin + span - 1));
                line.lastPlace = before ? span - 1 : span;
                // The column keeps indices rather than pointers, because page.lines grows and may
                // move its elements.
                column.lines.push_back(page.lines.size());
                page.lines.push_back(std::move(line));
            }
            page.columns.push_back(std::move(column));
        }
    }
    return page;
}

TextPlace DocumentText::PlaceInLine(const Line& line, const PMPoint& point) {
    // Example: bounds {0, 5, 10} and x 7: boundary 1 is 2 away and boundary 2 is 3 away, so index
    // origin + 1. A tie keeps the earlier boundary.
    const PMPoint p = line.toPage.Inverse().Transform(point);
    int32 best = 0;
    for (int32 i = 1; i <= line.lastPlace; ++i)
        if (std::fabs((line.bounds[size_t(i)] - p.X()).Get()) < std::fabs((line.bounds[size_t(best)] - p.X()).Get()))
            best = i;
    return TextPlace{line.story, line.thread, line.origin + best};
}

TextPlace DocumentText::PlaceAt(int32 n, const PMPoint& point, bool nearest) const {
    const Page& page = PageLines(n);
    // The smallest column under the point: a table cell rather than the column that holds its table.
    const Column* under = nullptr;
    for (const Column& column : page.columns)
        if (column.area.Contains(point) && !column.lines.empty() &&
            (!under || column.area.Width() * column.area.Height() < under->area.Width() * under->area.Height()))
            under = &column;
    // Nothing is under the point and no nearest line was asked for: an invalid place.
    if (!under && !nearest) return {};
    // The line whose height is nearest the point, and of those the one nearest across.
    const Line* best = nullptr;
    std::pair<double, double> bestDistance;
    auto consider = [&](const Line& line) {
        const PMRect area = line.toPage.Transform(PMRect(line.bounds.front(), line.top, line.bounds.back(), line.bottom));
        // The first distance uses a zero-width strip at the point's x, so it measures only the
        // vertical gap to the line's height. Pairs compare that gap first and the full distance
        // second, so a line whose height holds the point wins over one that is merely closer
        // across.
        const std::pair<double, double> d(Distance(PMRect(point.X(), area.Top(), point.X(), area.Bottom()), point),
                                          Distance(area, point));
        if (!best || d < bestDistance) {
            best = &line;
            bestDistance = d;
        }
    };
    if (under) {
        for (size_t i : under->lines) consider(page.lines[i]);
    } else {
        for (const Line& line : page.lines) consider(line);
    }
    return best ? PlaceInLine(*best, point) : TextPlace{};
}

std::vector<PMRect> DocumentText::RangeAreas(int32 n, UID story, TextIndex start, TextIndex end) const {
    std::vector<PMRect> areas;
    // A reversed range yields no areas.
    if (start > end) return areas;
    for (const Line& line : PageLines(n).lines) {
        if (start == end) {
            // The break puts the caret on the first line holding the place, though the end of one
            // line and the start of the next share an index.
            if (line.story != story || start < line.origin || start > line.origin + line.lastPlace) continue;
            constexpr double kCaretWidth = 0.75;
            const PMReal x = line.bounds[size_t(start - line.origin)];
            areas.push_back(line.toPage.Transform(PMRect(x, line.top, x + kCaretWidth, line.bottom)));
            break;
        }
        const TextIndex lineEnd = line.origin + TextIndex(line.bounds.size()) - 1;
        // lineEnd is the index after the line's last character; a line the range does not overlap
        // adds nothing.
        if (line.story != story || end <= line.origin || start >= lineEnd) continue;
        const PMReal left = line.bounds[size_t(std::max(start, line.origin) - line.origin)];
        PMReal right = line.bounds[size_t(std::min(end, lineEnd) - line.origin)];
        // A selected paragraph mark or break, which has no width, still shows.
        constexpr double kMarkWidth = 3;
        // Example: span 4 with a zero-width mark at 3, so lastPlace is 3; for the range [3, 4),
        // left and right are equal and the area is widened to 3 points.
        if (right - left < kMarkWidth && end > line.origin + line.lastPlace) right = left + kMarkWidth;
        areas.push_back(line.toPage.Transform(PMRect(left, line.top, right, line.bottom)));
    }
    return areas;
}

std::vector<PMRect> DocumentText::CellAreas(int32 n, UID table, const GridArea& cells) const {
    std::vector<PMRect> areas;
    InterfacePtr<ITableModel> model(fDataBase, table, UseDefaultIID());
    if (!model) return areas;
    for (const Column& column : PageLines(n).columns) {
        GridAddress at;
        // A cell's column is tied to its table by its thread and is found in the grid from the
        // column's threadStart.
        if (!column.cell || column.thread != table || !model->FindCell(column.threadStart, &at)) continue;
        // The rows and columns in `cells` are half-open: bottomRow and rightCol lie outside.
        if (at.row < cells.topRow || at.row >= cells.bottomRow || at.col < cells.leftCol || at.col >= cells.rightCol)
            continue;
        PMRect area = column.area;
        // Insetting by the negative inset widens the column's area out to the whole cell.
        area.Inset(-column.cellInset, -column.cellInset);
        areas.push_back(area);
    }
    return areas;
}

std::vector<PMRect> DocumentText::ItemAreas(int32 n, const std::vector<UID>& items) const {
    std::vector<PMRect> areas;
    for (const Item& item : PageLines(n).items)
        if (std::find(items.begin(), items.end(), item.spline) != items.end()) areas.push_back(item.area);
    return areas;
}

}  // namespace host::qtui

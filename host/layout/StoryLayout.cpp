#include "layout/StoryLayout.h"

#include "app/IDocument.h"
#include "db/IDataBase.h"
#include "layout/IHierarchy.h"
#include "layout/ISpread.h"
#include "layout/ITableModel.h"
#include "layout/ITextFrame.h"
#include "layout/LayoutInternal.h"
#include "layout/Paragraphs.h"
#include "layout/Wax.h"
#include "objmodel/ObjectModel.h"
#include "text/IStoryThreads.h"
#include "text/IStrand.h"
#include "text/IStyles.h"
#include "text/ITextAttr.h"
#include "text/ITextOptions.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace host::layout {

namespace {
constexpr double kFitTolerance = 0.001;  // a line fits when it ends no more than this below the limit
uint32 gNextKey = 0;
uint64 gLayoutGeneration = 1;
}  // namespace

ParcelKey NewParcelKey() { return ParcelKey(++gNextKey); }
uint64 LayoutGeneration() { return gLayoutGeneration; }
void BumpLayoutGeneration() { ++gLayoutGeneration; }

// ---- Parcels and threads ------------------------------------------------------------------------------------------

Parcel::~Parcel() {
    for (auto& line : lines) line->Detach();
    if (boss) BindTransientParcel(boss, nullptr);
}

ThreadLayout::~ThreadLayout() {
    if (listBoss) BindTransientList(listBoss, nullptr);
}

bool ThreadLayout::Range(TextIndex* start, TextIndex* end) const {
    ITextModel* model = story ? story->Model() : nullptr;
    if (!model) return false;
    StoryThreadInfo info;
    const bool found = kind == ThreadKind::kPrimary ? model->GetNthStoryThread(0, &info) != 0
                                                    : model->FindStoryThreadByKey(dict, key, &info) != 0;
    if (!found) return false;
    *start = info.start;
    *end = info.end;
    return true;
}

Parcel* ThreadLayout::Find(ParcelKey k) const {
    if (!k.IsValid()) return nullptr;
    for (const auto& p : parcels)
        if (p->key == k) return p.get();
    return nullptr;
}

int32 ThreadLayout::IndexOf(ParcelKey k) const {
    if (!k.IsValid()) return -1;
    for (size_t i = 0; i < parcels.size(); ++i)
        if (parcels[i]->key == k) return static_cast<int32>(i);
    return -1;
}

// ---- Composition ------------------------------------------------------------------------------------------------

namespace {

// A simple flow of lines (a footnote, a table cell): stacked from y = 0.
struct FlowLine {
    host::font::Line line;
    double baseline = 0;
    double leading = 0;
    double available = 0;
    bool first = false, last = false;
};
struct Flow {
    std::vector<FlowLine> lines;
    TextIndex end = -1;  // the first index not placed
    double height = 0;   // last baseline + descent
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

    double Bottom() const { return row ? top + height : baseline + descent; }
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

double Spacing(const ParaInfo& before, const ParaInfo& after) {
    return std::max(0.0, before.spaceAfter + after.spaceBefore + after.spaceBetween);
}

}  // namespace

struct StoryLayout::Impl {
    StoryLayout& story;
    ParagraphReader reader;
    // Settings read at the start of each composition pass.
    double footBefore = 0, footBetween = 0;
    double gridStart = 0, gridIncrement = 0;
    std::map<std::pair<uint32, int64>, std::shared_ptr<Flow>> flowCache;  // (thread start, width) -> flow

    explicit Impl(StoryLayout& s) : story(s), reader(nullptr) {}

    ITextModel* Model() { return story.Model(); }

    void ReadSettings() {
        IDataBase* db = story.fDB;
        footBefore = footBetween = 0;
        InterfacePtr<IPMUnknown> ws(StyleUtils::QueryWorkspace(db));
        if (InterfacePtr<IFootnoteOptions> fo(ws, UseDefaultIID()); fo) {
            footBefore = std::max(0.0, fo->GetSpaceBeforeFirstFootnote().Get());
            footBetween = std::max(0.0, fo->GetSpaceBetweenFootnotes().Get());
        }
        gridStart = gridIncrement = 0;
        if (db) {
            InterfacePtr<IBaselineGrid> grid(db, db->GetRootUID(), UseDefaultIID());
            if (grid) {
                gridStart = grid->GetStart();
                gridIncrement = grid->GetIncrement();
            }
        }
    }

    // Paragraphs holding anchored objects whose frames changed size since they were read compose again.
    void CheckInlineSizes() {
        auto& sizes = reader.InlineSizes();
        ITextModel* model = sizes.empty() ? nullptr : Model();
        if (!model) return;
        InterfacePtr<IOwnedItemStrand> owned(
            static_cast<IOwnedItemStrand*>(model->QueryStrand(kOwnedItemStrandBoss, IID_IOWNEDITEMSTRAND)));
        std::vector<TextIndex> changed;
        for (auto it = sizes.begin(); it != sizes.end();) {
            double width = 0, height = 0;
            AnchoredObjectSize(story.fDB, UID(it->first), &width, &height);
            if (it->second == std::make_pair(width, height)) {
                ++it;
                continue;
            }
            const TextIndex at = owned ? owned->GetOwnedItemPosition(UID(it->first)) : -1;
            if (at >= 0) changed.push_back(at);
            it = sizes.erase(it);
        }
        for (TextIndex at : changed) {
            reader.Invalidate(at);
            flowCache.clear();
            story.Damage(story.ThreadAt(at), at, at + 1);
        }
    }

    // ---- Simple flows (footnotes and cells) ----

    std::shared_ptr<Flow> ComposeFlow(TextIndex from, TextIndex end, double width, double maxHeight) {
        const auto key = std::make_pair(static_cast<uint32>(from), static_cast<int64>(std::llround(width * 1000)));
        auto cached = flowCache.find(key);
        if (cached != flowCache.end()) return cached->second;
        auto flow = std::make_shared<Flow>();
        flow->end = from;
        TextIndex pos = from;
        std::shared_ptr<ParaInfo> prevPara;
        double prevBaseline = 0;
        bool any = false;
        while (pos < end) {
            std::shared_ptr<ParaInfo> para = reader.Get(pos);
            if (!para || para->end <= pos) break;
            const bool firstOfPara = pos == para->start;
            FlowLine fl;
            double inlineHeight = 0;
            fl.line = para->NextLine(pos, width, firstOfPara, &inlineHeight);
            if (fl.line.length <= 0) {
                fl.line = host::font::Line();
                fl.line.first = pos;
                fl.line.length = para->end - pos;
            }
            const double ascent = fl.line.ascent > 0 ? fl.line.ascent : para->Ascent();
            const double descent = fl.line.descent > 0 ? fl.line.descent : para->Descent();
            fl.leading = para->LineLeading(fl.line);
            const double spacing = any && firstOfPara ? Spacing(*prevPara, *para) : 0;
            if (!any)
                fl.baseline = ascent;
            else
                fl.baseline = prevBaseline + spacing + fl.leading;
            // An inline object taller than the leading pushes its line down below the line before.
            if (any && inlineHeight > 0) fl.baseline = std::max(fl.baseline, flow->height + spacing + ascent);
            if (fl.baseline + descent > maxHeight + kFitTolerance) break;
            fl.available = width;
            fl.first = firstOfPara;
            pos = fl.line.first + fl.line.length;
            fl.last = pos >= para->end;
            prevBaseline = fl.baseline;
            flow->height = fl.baseline + descent;
            flow->lines.push_back(std::move(fl));
            prevPara = para;
            any = true;
            flow->end = pos;
        }
        flowCache[key] = flow;
        return flow;
    }

    // ---- Tables ----

    struct TableInfo {
        InterfacePtr<ITableModel> model;
        InterfacePtr<ITableRowAttributes> rowAttrs;
        std::vector<double> widths;  // fitted to the column
        int32 rows = 0, cols = 0;
        double inset = 0;
    };

    bool ReadTable(UID table, double columnWidth, TableInfo* ti) {
        ti->model = InterfacePtr<ITableModel>(story.fDB, table, UseDefaultIID());
        if (!ti->model) return false;
        ti->rowAttrs = InterfacePtr<ITableRowAttributes>(ti->model, UseDefaultIID());
        ti->rows = ti->model->GetRowCount();
        ti->cols = ti->model->GetColumnCount();
        ti->inset = std::max(0.0, ti->model->GetCellInset().Get());
        if (ti->rows <= 0 || ti->cols <= 0) return false;
        double total = 0;
        for (int32 c = 0; c < ti->cols; ++c) {
            ti->widths.push_back(std::max(0.0, ti->model->GetColumnWidth(c).Get()));
            total += ti->widths.back();
        }
        if (total <= 0) ti->widths.assign(static_cast<size_t>(ti->cols), columnWidth / ti->cols);
        return true;
    }

    bool RowKeepsWithNext(const TableInfo& ti, int32 row) {
        if (!ti.rowAttrs || row < 0) return false;
        InterfacePtr<ITextAttrRowInt32> v(static_cast<ITextAttrRowInt32*>(
            ti.rowAttrs->QueryRowAttribute(row, kTextAttrKeepRowsTogetherBoss, IID_ITEXTATTRROWINT32)));
        return v && v->GetInt32() >= 1;
    }

    // Lays out row `r`: its cells' flows and its height.
    void LayoutRow(const TableInfo& ti, UID table, int32 r, double left, double maxHeight, Unit* u) {
        ITextModel* model = Model();
        double x = left;
        double h = std::max(0.0, ti.model->GetRowMinHeight(r).Get());
        for (int32 c = 0; c < ti.cols; ++c) {
            const double w = ti.widths[static_cast<size_t>(c)];
            const double inner = std::max(1.0, w - 2 * ti.inset);
            std::shared_ptr<Flow> flow;
            StoryThreadInfo info;
            const int32 key = ti.model->GetCellThreadKey(GridAddress{r, c});
            if (model && key >= 0 && model->FindStoryThreadByKey(table, key, &info))
                flow = ComposeFlow(info.start, info.end, inner, std::max(0.0, maxHeight - 2 * ti.inset));
            else
                flow = std::make_shared<Flow>();
            h = std::max(h, flow->height + 2 * ti.inset);
            u->cells.push_back(flow);
            u->cellLeft.push_back(x);
            u->cellWidth.push_back(w);
            x += w;
        }
        u->height = h;
    }

    // ---- Columns ----

    struct Column {
        const Parcel* parcel;
        double left, right, top, bottom;
        const std::vector<PMRect>* exclusions;
        double pageTop = 0;  // spread y of the page top minus the inner-to-spread offset
    };

    double SnapToGrid(const Column& col, double baseline) const {
        if (gridIncrement <= 0) return baseline;
        const double origin = col.pageTop + gridStart;  // in inner coordinates
        const double k = std::ceil((baseline - origin - 1e-6) / gridIncrement);
        return k < 0 ? origin : origin + k * gridIncrement;
    }

    // The widest free stretch of [left, right] beside the exclusions that meet the band [t, b]; `blockedBottom`
    // gets the lowest bottom of those exclusions (for jumping below them).
    static bool FreeStretch(const Column& col, double t, double b, double* l, double* r, double* blockedBottom) {
        std::vector<std::pair<double, double>> blocked;
        *blockedBottom = -std::numeric_limits<double>::infinity();
        for (const PMRect& e : *col.exclusions) {
            if (e.Top() >= b || e.Bottom() <= t || e.Right() <= col.left || e.Left() >= col.right) continue;
            blocked.emplace_back(e.Left(), e.Right());
            *blockedBottom = std::max(*blockedBottom, e.Bottom().Get());
        }
        if (blocked.empty()) {
            *l = col.left;
            *r = col.right;
            return false;
        }
        std::sort(blocked.begin(), blocked.end());
        double bestL = 0, bestR = 0, cursor = col.left;
        for (const auto& [bl, br] : blocked) {
            if (bl - cursor > bestR - bestL) {
                bestL = cursor;
                bestR = bl;
            }
            cursor = std::max(cursor, br);
        }
        if (col.right - cursor > bestR - bestL) {
            bestL = cursor;
            bestR = col.right;
        }
        *l = bestL;
        *r = std::max(bestL, bestR);
        return true;
    }

    // Composes line `pos` of `para` below `prev` (nil at the top of the column).
    Unit MakeLine(const Column& col, const std::shared_ptr<ParaInfo>& para, TextIndex pos, const Unit* prev) {
        Unit u;
        u.para = para;
        const bool firstOfPara = pos == para->start;
        double l = col.left, r = col.right;
        double floorY = col.top;  // lines below a jump start as at the top
        bool fresh = prev == nullptr;
        const double minWidth = std::max(6.0, 1.5 * para->firstPointSize);
        ++story.fComposedLines;
        for (int attempt = 0; attempt < 6; ++attempt) {
            const double width = std::max(1.0, r - l);
            double inlineHeight = 0;
            u.line = para->NextLine(pos, width, firstOfPara, &inlineHeight);
            if (u.line.length <= 0) {
                u.line = host::font::Line();
                u.line.first = pos;
                u.line.length = std::max(1, para->end - pos);
            }
            u.ascent = u.line.ascent > 0 ? u.line.ascent : para->Ascent();
            u.descent = u.line.descent > 0 ? u.line.descent : para->Descent();
            u.leading = para->LineLeading(u.line);
            if (fresh) {
                u.baseline = floorY + u.ascent;
                u.leading = u.ascent;
            } else if (prev->row) {
                u.baseline = prev->Bottom() + (firstOfPara ? Spacing(*prev->para, *para) : 0) + u.ascent;
            } else {
                const double spacing = firstOfPara ? Spacing(*prev->para, *para) : 0;
                u.baseline = prev->baseline + spacing + u.leading;
                // An inline object taller than the leading pushes its line down below the line before.
                if (inlineHeight > 0 && prev->Bottom() + spacing + u.ascent > u.baseline) {
                    u.baseline = prev->Bottom() + spacing + u.ascent;
                    u.leading = u.baseline - prev->baseline;
                }
            }
            if (para->gridAlignment == 1 && (!para->gridFirstLineOnly || firstOfPara))
                u.baseline = SnapToGrid(col, u.baseline);
            u.x = l;
            u.available = width;
            if (col.exclusions->empty()) break;
            double nl, nr, blockedBottom;
            if (!FreeStretch(col, u.baseline - u.ascent, u.baseline + u.descent, &nl, &nr, &blockedBottom)) {
                if (l == col.left && r == col.right) break;
                l = col.left, r = col.right;  // the band is free after all: use the whole column
                continue;
            }
            if (nr - nl >= minWidth) {
                if (std::fabs(nl - l) < 1e-9 && std::fabs(nr - r) < 1e-9) break;
                l = nl, r = nr;
                continue;
            }
            // No room beside the wrap: go below it.
            floorY = std::max(floorY, blockedBottom);
            fresh = true;
            l = col.left, r = col.right;
        }
        return u;
    }

    // Footnotes of a line: composed at the column's width.
    void AddNotes(const Column& col, Unit* u) {
        ITextModel* model = Model();
        if (!model) return;
        const TextIndex end = u->line.first + u->line.length;
        for (const auto& [at, ref] : u->para->footnotes) {
            if (at < u->line.first || at >= end) continue;
            StoryThreadInfo info;
            if (!model->FindStoryThreadByKey(ref, 0, &info)) continue;
            // Whole: a footnote is placed entirely or not at all.
            u->notes.emplace_back(ref, ComposeFlow(info.start, info.end, std::max(1.0, col.right - col.left),
                                                   std::numeric_limits<double>::infinity()));
        }
    }

    // Footnotes are kept whole, never split across columns. A line whose footnotes do not fit below it goes
    // to the next column with them (Fill). Only the first line of a column stays (moving it would leave the
    // column empty): it keeps those of its footnotes that fit below it, in reference order, and the others
    // are overset (placed nowhere, their parcel lists say so) rather than drawn over the text.
    void FitNotesBelowFirstLine(const Column& col, Unit* u) const {
        if (!u->para || u->notes.empty() || u->Bottom() > col.bottom + kFitTolerance) return;
        double heights = 0;
        for (const auto& n : u->notes) heights += n.second->height;
        while (!u->notes.empty() &&
               u->Bottom() + u->para->minSpaceBeforeFootnote + FootArea(static_cast<int32>(u->notes.size()), heights) >
                   col.bottom + kFitTolerance) {
            heights -= u->notes.back().second->height;
            u->notes.pop_back();
        }
    }

    double FootArea(int32 count, double heights) const {
        return count == 0 ? 0 : footBefore + heights + footBetween * (count - 1);
    }

    // Lines from `from` to the paragraph's end at `width` (for keep-last decisions).
    int32 LinesFrom(const ParaInfo& para, TextIndex from, double width) {
        if (!para.ok) return 1;
        int32 n = 0;
        for (TextIndex i = from; i < para.end && n < 100000; ++n) {
            host::font::Line l = para.breaker.NextLine(i, width, i == para.start);
            if (l.length <= 0) {
                ++n;
                break;
            }
            i += l.length;
        }
        return n;
    }

    // Whether a column may end between units[b-1] and unit b (units[k] being `cand`, the unit that did not fit).
    bool BreakAllowed(const std::vector<Unit>& units, const Unit& cand, size_t b, std::map<UID, TableInfo>& tables) {
        const size_t k = units.size();
        const Unit& A = units[b - 1];
        const Unit& B = b < k ? units[b] : cand;
        const ParaInfo& P = *B.para;
        if (A.para.get() != B.para.get()) {
            if (A.para->keepWithNext > 0) return false;
            if (P.keepWithPrevious) return false;
            return true;
        }
        if (B.row) {
            auto ti = tables.find(P.table);
            if (ti != tables.end()) {
                if (RowKeepsWithNext(ti->second, B.idx - 1)) return false;
                const int32 n = P.keepRows;
                if (n > 0 && (B.idx < n || ti->second.rows - B.idx < n)) return false;
            }
        } else if (P.keepTogether) {
            if (B.idx >= 0 && B.idx < P.keepFirst) return false;
            int32 remaining = 0;
            for (size_t j = b; j < k; ++j)
                if (units[j].para.get() == &P) ++remaining;
            if (cand.para.get() == &P && !cand.row) remaining += LinesFrom(P, cand.line.first, cand.available);
            if (remaining < P.keepLast) return false;
        }
        // The paragraph before keeps with the first lines of this one.
        if (B.idx >= 0) {
            size_t f = b;
            while (f > 0 && units[f - 1].para.get() == &P) --f;
            if (f > 0 && units[f - 1].para->keepWithNext > B.idx) return false;
        }
        return true;
    }

    struct FillResult {
        std::vector<Unit> units;
        ParcelEnd end;
    };

    // A unit standing for a line of the previous composition (its footnotes are composed again: they are
    // placed anew with the column).
    Unit KeptUnit(const Column& col, const InterfacePtr<WaxLine>& line, const Unit* prev) {
        Unit u;
        u.kept = line;
        u.line.first = line->TextOrigin();
        u.line.length = line->GetTextSpan();
        u.para = reader.Get(u.line.first);
        u.baseline = line->GetYPosition();
        u.ascent = line->GetAscent();
        u.descent = line->GetDescent();
        u.leading = line->GetLeading();
        u.available = line->GetWidth(IWaxLine::kAvailableWidth);
        if (u.para && prev && prev->para.get() == u.para.get() && !prev->row)
            u.idx = prev->idx >= 0 ? prev->idx + 1 : -1;
        else
            u.idx = u.para && u.line.first == u.para->start ? 0 : -1;
        if (u.para && !u.para->footnotes.empty()) AddNotes(col, &u);
        return u;
    }

    // `old`: the parcel's previous lines when they may be reused: those wholly before `keepBefore` stay, and
    // once a new line ends where an old one starts at the same place past `changeEnd`, the old ones follow.
    FillResult Fill(ThreadLayout* t, size_t index, const ParcelEnd& in, TextIndex threadEnd,
                    const std::vector<InterfacePtr<WaxLine>>* old = nullptr, TextIndex keepBefore = -1,
                    TextIndex changeEnd = -1) {
        FillResult res;
        res.end = in;
        res.end.keepViolated = false;
        Parcel* parcel = t->parcels[index].get();
        const Parcel* prevParcel = index > 0 ? t->parcels[index - 1].get() : nullptr;
        const ParcelArea& area = parcel->area;
        Column col{
            parcel, area.bounds.Left(), area.bounds.Right(), area.bounds.Top(), area.bounds.Bottom(), &area.exclusions,
            0};
        if (area.page.IsValid()) {
            InterfacePtr<IGeometry> pg(story.fDB, area.page, UseDefaultIID());
            if (pg) col.pageTop = pg->GetBounds().Top() - area.innerToSpread.Ty();
        }
        if (col.right - col.left < 1 || col.bottom <= col.top) return res;  // no room at all

        // A start position that this parcel cannot honour: it stays empty.
        auto skips = [&](int16 sp) {
            if (!prevParcel) return false;
            if (sp == 2) return prevParcel->area.frame == area.frame;
            if (sp == 3) return prevParcel->area.page == area.page;
            return false;
        };
        if (in.pendingStart && skips(in.pendingStart)) {
            res.end.keepViolated = in.keepViolated;
            return res;
        }
        res.end.pendingStart = 0;

        std::vector<Unit>& units = res.units;
        std::map<UID, TableInfo> tables;
        TextIndex pos = in.next;
        int32 row = in.tableRow;
        int32 noteCount = 0;
        double noteHeights = 0;
        size_t oldNext = 0;  // the first old line not yet reused
        if (old) {
            while (oldNext < old->size() &&
                   (*old)[oldNext]->TextOrigin() + (*old)[oldNext]->GetTextSpan() <= keepBefore) {
                units.push_back(KeptUnit(col, (*old)[oldNext], units.empty() ? nullptr : &units.back()));
                if (units.size() == 1) FitNotesBelowFirstLine(col, &units.back());
                for (const auto& n : units.back().notes) {
                    ++noteCount;
                    noteHeights += n.second->height;
                }
                if (!units.back().para) {
                    units.clear();  // the old lines do not match the text: compose the parcel afresh
                    oldNext = 0;
                    old = nullptr;
                    break;
                }
                ++oldNext;
            }
            if (!units.empty()) pos = units.back().line.first + units.back().line.length;
        }
        bool rejoined = false;
        Unit cand;
        bool broke = false, forced = false;

        auto placeOrBreak = [&](Unit&& u, double limit) -> bool {
            if (u.Bottom() <= limit + kFitTolerance) {
                units.push_back(std::move(u));
                return true;
            }
            cand = std::move(u);
            broke = true;
            return false;
        };

        while (pos < threadEnd && !broke) {
            std::shared_ptr<ParaInfo> para = reader.Get(pos);
            if (!para || para->end <= pos) break;
            const bool paraStart = pos == para->start && row < 0;
            if (paraStart && para->startPosition != 0) {
                if (!units.empty()) {
                    forced = true;
                    broke = true;
                    cand = Unit();
                    cand.para = para;
                    cand.line.first = pos;
                    res.end.pendingStart = para->startPosition >= 2 ? para->startPosition : 0;
                    break;
                }
                if (skips(para->startPosition)) {
                    res.end.pendingStart = para->startPosition;
                    res.end.keepViolated = in.keepViolated;
                    return res;
                }
            }
            const Unit* prev = units.empty() ? nullptr : &units.back();
            if (para->table.IsValid()) {
                auto ti = tables.find(para->table);
                if (ti == tables.end()) {
                    TableInfo info;
                    if (!ReadTable(para->table, col.right - col.left, &info)) {
                        // A table that cannot be read composes as an empty paragraph.
                        para->table = kInvalidUID;
                        continue;
                    }
                    ti = tables.emplace(para->table, std::move(info)).first;
                }
                for (int32 r = std::max(row, 0); r < ti->second.rows; ++r) {
                    Unit u;
                    u.para = para;
                    u.row = true;
                    u.idx = r;
                    prev = units.empty() ? nullptr : &units.back();
                    if (!prev)
                        u.top = col.top;
                    else if (prev->para.get() == para.get())
                        u.top = prev->Bottom();
                    else
                        u.top = prev->Bottom() + Spacing(*prev->para, *para);
                    LayoutRow(ti->second, para->table, r, col.left, col.bottom - col.top, &u);
                    if (!placeOrBreak(std::move(u), col.bottom - FootArea(noteCount, noteHeights))) break;
                }
                if (broke) break;
                row = -1;
                pos = para->end;
                continue;
            }
            Unit u = MakeLine(col, para, pos, prev);
            if (prev && prev->para.get() == para.get() && !prev->row)
                u.idx = prev->idx >= 0 ? prev->idx + 1 : -1;
            else
                u.idx = u.line.first == para->start ? 0 : -1;
            AddNotes(col, &u);
            if (units.empty()) FitNotesBelowFirstLine(col, &u);
            int32 count = noteCount;
            double heights = noteHeights;
            for (const auto& n : u.notes) {
                ++count;
                heights += n.second->height;
            }
            const double limit = col.bottom - FootArea(count, heights) - (count > 0 ? para->minSpaceBeforeFootnote : 0);
            const TextIndex next = u.line.first + u.line.length;
            const bool noNotes = u.notes.empty();
            if (!placeOrBreak(std::move(u), limit)) break;
            noteCount = count;
            noteHeights = heights;
            pos = next;
            // Past the change, a line that starts and sits where an old one did brings the old ones back.
            if (old && !rejoined && noNotes && noteCount == 0 && next > changeEnd && next < threadEnd) {
                while (oldNext < old->size() && (*old)[oldNext]->TextOrigin() < next) ++oldNext;
                if (oldNext < old->size() && (*old)[oldNext]->TextOrigin() == next && !(*old)[oldNext]->IsTablePart()) {
                    std::shared_ptr<ParaInfo> np = reader.Get(next);
                    if (np && !np->table.IsValid() && !(next == np->start && np->startPosition != 0)) {
                        Unit probe = MakeLine(col, np, next, &units.back());
                        const WaxLine& o = *(*old)[oldNext];
                        if (probe.notes.empty() && np->footnotes.empty() && probe.line.length == o.GetTextSpan() &&
                            std::fabs(probe.baseline - o.GetYPosition()) < 1e-9 &&
                            std::fabs(probe.x + probe.line.origin - o.GetXPosition()) < 1e-9) {
                            rejoined = true;
                            for (; oldNext < old->size(); ++oldNext) {
                                const InterfacePtr<WaxLine>& l = (*old)[oldNext];
                                if (l->IsTablePart()) break;
                                Unit k = KeptUnit(col, l, &units.back());
                                if (!k.para || !k.para->footnotes.empty()) break;
                                units.push_back(std::move(k));
                            }
                            pos = units.back().line.first + units.back().line.length;
                        }
                    }
                }
            }
        }

        if (!broke) {
            res.end.next = std::min(pos, threadEnd);
            res.end.tableRow = -1;
            return res;
        }
        size_t b = units.size();
        bool violated = false;
        if (!forced && !units.empty()) {
            size_t k = units.size();
            b = k;
            while (b > 0 && !BreakAllowed(units, cand, b, tables)) --b;
            if (b == 0) {
                b = k;
                violated = true;
            }
        }
        const ParcelEnd state = b < units.size() ? units[b].StateBefore() : cand.StateBefore();
        units.resize(b);
        res.end.next = state.next;
        res.end.tableRow = state.tableRow;
        res.end.keepViolated = violated;
        if (!forced) res.end.pendingStart = 0;
        return res;
    }

    // ---- Committing a column ----

    Parcel* TransientParcel(UID dict, int32 key, ParcelKind kind) {
        ThreadLayout* t = story.ThreadOf(dict, key);
        if (!t) return nullptr;
        if (t->parcels.empty()) {
            auto p = std::make_unique<Parcel>();
            p->key = NewParcelKey();
            p->kind = kind;
            p->thread = t;
            p->boss.reset(
                CreateObject(kind == ParcelKind::kFootnote ? kFootnoteParcelBoss : kTableCellParcelBoss, IID_IPARCEL));
            if (p->boss) BindTransientParcel(p->boss, p.get());
            t->parcels.push_back(std::move(p));
        }
        return t->parcels.front().get();
    }

    void PlaceFlow(Parcel* p, const Flow& flow, const ParcelArea& columnArea, const PMRect& bounds, double yOffset) {
        for (auto& l : p->lines) l->Detach();
        p->lines.clear();
        p->area = columnArea;
        p->area.exclusions.clear();
        p->area.bounds = bounds;
        TextIndex s, e;
        p->start = p->thread->Range(&s, &e) ? s : -1;
        p->span = p->start >= 0 ? std::max(0, flow.end - p->start) : 0;
        for (const FlowLine& fl : flow.lines) {
            host::font::Line copy = fl.line;
            InterfacePtr<WaxLine> w(new WaxLine(p, std::move(copy), bounds.Left(), bounds.Top() + yOffset + fl.baseline,
                                                fl.leading, fl.available));
            w->SetParagraphEnds(fl.first, fl.last);
            p->lines.push_back(std::move(w));
        }
        p->end.next = flow.end;
        p->damaged = false;
        p->placed = true;
        p->thread->firstDamaged = p->thread->parcels.size();
        p->thread->changeEnd = -1;
    }

    void Unplace(Parcel* column) {
        for (const auto& [dict, key] : column->children) {
            ThreadLayout* t = story.ThreadOf(dict, key);
            if (!t || t->parcels.empty()) continue;
            Parcel* p = t->parcels.front().get();
            if (p->area.column != column->area.column) continue;  // placed elsewhere since
            for (auto& l : p->lines) l->Detach();
            p->lines.clear();
            p->placed = false;
            p->span = 0;
        }
        column->children.clear();
        column->tableParts.clear();
    }

    void Commit(ThreadLayout* t, size_t index, const ParcelEnd& in, FillResult&& fill) {
        Parcel* p = t->parcels[index].get();
        Unplace(p);
        std::vector<InterfacePtr<WaxLine>> old;
        old.swap(p->lines);
        for (auto& l : old) {
            bool reused = false;
            for (const Unit& u : fill.units) reused = reused || u.kept.get() == l.get();
            if (!reused) l->Detach();
        }
        p->start = in.next;
        p->begin = in;
        p->end = fill.end;
        p->span = std::max(0, fill.end.next - in.next);
        p->damaged = false;
        const ParcelArea& area = p->area;
        const double left = area.bounds.Left(), right = area.bounds.Right(), bottom = area.bounds.Bottom();

        std::vector<std::pair<UID, std::shared_ptr<Flow>>> notes;
        for (size_t i = 0; i < fill.units.size(); ++i) {
            Unit& u = fill.units[i];
            if (u.kept) {
                p->lines.push_back(u.kept);
                for (auto& n : u.notes) notes.push_back(n);
                continue;
            }
            if (!u.row) {
                const bool first = u.line.first == u.para->start;
                const bool last = u.line.first + u.line.length >= u.para->end;
                InterfacePtr<WaxLine> w(new WaxLine(p, std::move(u.line), u.x, u.baseline, u.leading, u.available));
                w->SetParagraphEnds(first, last);
                if (i == 0 && in.keepViolated) w->SetKeepsViolated(true);
                p->lines.push_back(std::move(w));
                for (auto& n : u.notes) notes.push_back(n);
                continue;
            }
            // Consecutive rows of one table make one part.
            size_t j = i;
            while (j + 1 < fill.units.size() && fill.units[j + 1].row && fill.units[j + 1].para.get() == u.para.get())
                ++j;
            const Unit& last = fill.units[j];
            const ParaInfo& para = *u.para;
            InterfacePtr<ITableModel> tm(story.fDB, para.table, UseDefaultIID());
            const int32 rows = tm ? tm->GetRowCount() : 0;
            const bool firstPart = u.idx == 0, lastPart = last.idx + 1 >= rows;
            const TextIndex origin = firstPart ? para.start : para.start + 1;
            const int32 span = (firstPart ? 1 : 0) + (lastPart ? std::max(0, para.end - para.start - 1) : 0);
            double width = 0;
            for (double w : u.cellWidth) width += w;
            InterfacePtr<WaxLine> w(new WaxLine(p, origin, span, left, last.Bottom(), width, last.Bottom() - u.top));
            w->SetParagraphEnds(firstPart, lastPart);
            if (i == 0 && in.keepViolated) w->SetKeepsViolated(true);
            p->lines.push_back(std::move(w));
            p->tableParts.push_back(TablePart{para.table, p->key, u.idx, last.idx - u.idx + 1});
            for (size_t r = i; r <= j; ++r) {
                const Unit& ru = fill.units[r];
                const double inset = tm ? std::max(0.0, tm->GetCellInset().Get()) : 0;
                for (size_t c = 0; c < ru.cells.size(); ++c) {
                    const int32 key = tm ? tm->GetCellThreadKey(GridAddress{ru.idx, static_cast<int32>(c)}) : -1;
                    if (key < 0) continue;
                    Parcel* cp = TransientParcel(para.table, key, ParcelKind::kCell);
                    if (!cp) continue;
                    PMRect cell(ru.cellLeft[c] + inset, ru.top + inset, ru.cellLeft[c] + ru.cellWidth[c] - inset,
                                ru.top + ru.height - inset);
                    PlaceFlow(cp, *ru.cells[c], area, cell, 0);
                    p->children.emplace_back(para.table, key);
                }
            }
            i = j;
        }
        // Footnotes at the bottom of the column, in reference order.
        if (!notes.empty()) {
            double heights = 0;
            for (const auto& n : notes) heights += n.second->height;
            double y = bottom - FootArea(static_cast<int32>(notes.size()), heights) + footBefore;
            for (const auto& [ref, flow] : notes) {
                Parcel* fp = TransientParcel(ref, 0, ParcelKind::kFootnote);
                if (!fp) continue;
                PlaceFlow(fp, *flow, area, PMRect(left, y, right, y + flow->height), 0);
                p->children.emplace_back(ref, 0);
                y += flow->height + footBetween;
            }
        }
    }
};

// ---- StoryLayout ----------------------------------------------------------------------------------------------------

StoryLayout::StoryLayout(IDataBase* db, UID frameList)
    : fDB(db), fFrameList(frameList), fImpl(std::make_unique<Impl>(*this)) {
    fPrimary = std::make_unique<ThreadLayout>();
    fPrimary->story = this;
    fPrimary->kind = ThreadKind::kPrimary;
}

StoryLayout::~StoryLayout() {
    if (fModel && fAttached) fModel->RemoveListener(this);
    fAttached = false;
    fThreads.clear();
    fPrimary.reset();
}

UID StoryLayout::GetStoryUID() const {
    InterfacePtr<IFrameList> fl(fDB, fFrameList, UseDefaultIID());
    return fl ? fl->GetTextModelUID() : kInvalidUID;
}

ITextModel* StoryLayout::Model() {
    // A story deleted from its database stays in memory while anyone holds it; the layout lets go of it as
    // when it is destroyed, and answers for what the frame list names now (nothing, or the story an undo
    // brings back).
    if (fModel && !::GetDataBase(fModel)) {
        InterfacePtr<ITextModel> deleted(std::move(fModel));
        if (fAttached) deleted->RemoveListener(this);
        ModelGoing(deleted);
        fGone = false;
        DamageAll();
    }
    if (!fModel && !fGone) {
        InterfacePtr<IFrameList> fl(fDB, fFrameList, UseDefaultIID());
        if (!fl) return nullptr;
        fModel = InterfacePtr<ITextModel>(fl->QueryTextModel());
        if (!fModel) return nullptr;
        fImpl->reader.SetModel(fModel);
        fPrimary->dict = fl->GetTextModelUID();
        Attach();
    }
    return fModel;
}

void StoryLayout::Attach() {
    if (fModel && !fAttached) {
        fModel->AddListener(this);
        fAttached = true;
    }
}

void StoryLayout::ModelGoing(const ITextModel* model) {
    fAttached = false;
    fThreads.clear();
    if (fPrimary) {
        for (auto& p : fPrimary->parcels) {
            for (auto& l : p->lines) l->Detach();
            p->lines.clear();
        }
    }
    fImpl->reader.SetModel(nullptr);
    fModel.forget();  // the story is being destroyed: its reference is no longer ours to give back
    fGone = true;
}

void StoryLayout::SetStory(UID story) {
    if (fModel && fAttached) fModel->RemoveListener(this);
    fAttached = false;
    fGone = false;
    fModel.reset();
    fThreads.clear();
    fPrimary->dict = story;
    DamageAll();
}

ThreadLayout* StoryLayout::Primary() {
    Model();
    CheckLayout();
    return fPrimary.get();
}

ThreadLayout* StoryLayout::ThreadOf(UID dict, int32 key) {
    ITextModel* model = Model();
    if (!model) return nullptr;
    if (dict == fPrimary->dict && key == 0) return Primary();
    auto k = std::make_pair(dict, key);
    auto it = fThreads.find(k);
    if (it != fThreads.end()) return it->second.get();
    StoryThreadInfo info;
    if (!model->FindStoryThreadByKey(dict, key, &info)) return nullptr;
    auto t = std::make_unique<ThreadLayout>();
    t->story = this;
    t->dict = dict;
    t->key = key;
    const ClassID cls = fDB ? fDB->GetClass(dict) : kInvalidClass;
    t->kind = cls == kTableModelBoss ? ThreadKind::kCell : ThreadKind::kFootnote;
    t->listBoss.reset(CreateObject(kTextParcelListBoss, IID_ITEXTPARCELLIST));
    if (t->listBoss) BindTransientList(t->listBoss, t.get());
    ThreadLayout* raw = t.get();
    fThreads.emplace(k, std::move(t));
    return raw;
}

ThreadLayout* StoryLayout::ThreadAt(TextIndex index) {
    ITextModel* model = Model();
    if (!model || index < 0) return nullptr;
    StoryThreadInfo info;
    if (!model->FindStoryThread(index, &info)) return nullptr;
    if (info.ordinal == 0) return Primary();
    return ThreadOf(info.dictUID, info.key);
}

void StoryLayout::DamageAll() {
    fPrimary->firstDamaged = 0;
    fPrimary->changeEnd = std::numeric_limits<TextIndex>::max();
    fPrimary->damageFrom = -1;
    for (auto& [k, t] : fThreads) t->firstDamaged = 0;
    fImpl->reader.Clear();
    fImpl->flowCache.clear();
}

void StoryLayout::CheckLayout() {
    if (fLayoutGen == LayoutGeneration()) return;
    fLayoutGen = LayoutGeneration();
    RebuildPrimaryParcels();
    // A new baseline grid moves every grid-aligned line.
    std::pair<double, double> grid{0, 0};
    if (fDB) {
        InterfacePtr<IBaselineGrid> g(fDB, fDB->GetRootUID(), UseDefaultIID());
        if (g) grid = {g->GetStart().Get(), g->GetIncrement().Get()};
    }
    if (grid != fGrid) {
        fGrid = grid;
        DamageAll();
    }
    fImpl->CheckInlineSizes();
}

void StoryLayout::RebuildPrimaryParcels() {
    std::vector<ParcelArea> areas;
    CollectColumnAreas(fDB, fFrameList, &areas);
    ThreadLayout* t = fPrimary.get();
    std::vector<std::unique_ptr<Parcel>> old;
    old.swap(t->parcels);
    size_t firstChange = areas.size();
    for (size_t i = 0; i < areas.size(); ++i) {
        std::unique_ptr<Parcel> p;
        for (auto& o : old) {
            if (o && o->area.column == areas[i].column) {
                p = std::move(o);
                break;
            }
        }
        if (!p) {
            p = std::make_unique<Parcel>();
            p->kind = ParcelKind::kColumn;
            auto key = fColumnKeys.find(areas[i].column.Get());
            p->key = key != fColumnKeys.end() ? key->second : NewParcelKey();
            fColumnKeys[areas[i].column.Get()] = p->key;
        }
        p->thread = t;
        const bool same = i < old.size() && p->area == areas[i] && !p->damaged && p->start >= 0;
        if (!same && firstChange == areas.size()) firstChange = i;
        if (!(p->area == areas[i])) {
            p->area = areas[i];
            p->begin = ParcelEnd{-2};  // its old lines belong to another area
            // Footnotes and cells placed here move with the column.
            for (const auto& [dict, key] : p->children) {
                auto it = fThreads.find({dict, key});
                if (it != fThreads.end()) it->second->firstDamaged = 0;
            }
        }
        t->parcels.push_back(std::move(p));
    }
    // Parcels that went: their footnotes and cells are no longer placed.
    for (auto& o : old) {
        if (!o) continue;
        fImpl->Unplace(o.get());
        if (firstChange > t->parcels.size()) firstChange = t->parcels.size();
    }
    if (old.size() != t->parcels.size() && firstChange == areas.size())
        firstChange = std::min(old.size(), areas.size());
    if (firstChange < t->firstDamaged) {
        t->firstDamaged = firstChange;
        t->changeEnd = std::numeric_limits<TextIndex>::max();
        t->damageFrom = -1;
    }
    t->firstDamaged = std::min(t->firstDamaged, t->parcels.size());
    if (t->parcels.empty()) t->firstDamaged = 0;
}

void StoryLayout::Damage(ThreadLayout* t, TextIndex start, TextIndex changeEnd) {
    ITextModel* model = Model();
    if (!t || !model) return;
    if (t->kind != ThreadKind::kPrimary) {
        t->firstDamaged = 0;
        const TextIndex anchor = AnchorIndex(model, t->dict, t->kind == ThreadKind::kCell);
        if (anchor >= 0) Damage(fPrimary.get(), anchor, anchor + 2);
        return;
    }
    // From the parcel holding the changed paragraph's start. Lines before that paragraph stay as they are; the
    // column break before it is decided again (keep options look across it), and when the paragraph opens its
    // parcel, that break belongs to the parcel before.
    TextIndex from = start;
    TextIndex ps = -1;
    int32 plen = 0;
    if (model->GetParagraph(start, &ps, &plen)) from = ps;
    size_t idx = 0;
    for (size_t i = 0; i < t->parcels.size(); ++i) {
        if (t->parcels[i]->start >= 0 && t->parcels[i]->start <= from)
            idx = i;
        else if (t->parcels[i]->start > from)
            break;
    }
    if (idx > 0 && idx < t->parcels.size() && t->parcels[idx]->start == from) --idx;
    if (idx < t->firstDamaged) t->firstDamaged = idx;
    t->changeEnd = std::max(t->changeEnd, changeEnd);
    t->damageFrom = t->damageFrom < 0 ? t->damageFrom : std::min(t->damageFrom, from);
    // Footnotes and cells placed in damaged parcels are damaged with them.
    for (size_t i = t->firstDamaged; i < t->parcels.size(); ++i) {
        for (const auto& [dict, key] : t->parcels[i]->children) {
            auto it = fThreads.find({dict, key});
            if (it != fThreads.end()) it->second->firstDamaged = 0;
        }
    }
}

void StoryLayout::TextChanged(const ITextModel* model, TextIndex start, int32 length, int32 delta) {
    if (!fModel || model != fModel.get()) return;
    fImpl->reader.Invalidate(start);
    fImpl->flowCache.clear();
    auto shift = [&](TextIndex& i) {
        if (i > start) i = std::max(start, i + delta);
    };
    auto shiftThread = [&](ThreadLayout& t) {
        for (auto& p : t.parcels) {
            // Lines after the change inside the parcel holding it move with the text (lines of later parcels
            // are relative to their parcel's start, which moves below).
            if (delta != 0 && p->start >= 0 && p->start <= start && start < p->start + std::max(1, p->span)) {
                for (auto& l : p->lines) {
                    const TextIndex origin = l->TextOrigin();
                    if (origin > start || (delta > 0 && origin == start))
                        l->ShiftText(std::max(start, origin + delta) - origin);
                }
            }
            if (p->start >= 0) shift(p->start);
            if (p->begin.next >= 0) shift(p->begin.next);
            if (p->end.next >= 0) shift(p->end.next);
            if (p->start >= 0 && p->end.next >= 0) p->span = std::max(0, p->end.next - p->start);
        }
        if (t.changeEnd >= 0 && t.changeEnd != std::numeric_limits<TextIndex>::max()) shift(t.changeEnd);
        if (t.damageFrom >= 0 && t.damageFrom != std::numeric_limits<TextIndex>::max()) shift(t.damageFrom);
    };
    shiftThread(*fPrimary);
    for (auto& [k, t] : fThreads) shiftThread(*t);
    ThreadLayout* t = ThreadAt(start);
    if (!t) t = ThreadAt(std::max(0, start - 1));
    if (!t) {
        DamageAll();
        return;
    }
    Damage(t, start, start + std::max(0, length));
}

bool StoryLayout::ComposeNext(ThreadLayout* t) {
    ITextModel* model = Model();
    const size_t i = t->firstDamaged;
    if (!model || i >= t->parcels.size()) return false;
    TextIndex ts = 0, te = 0;
    if (!t->Range(&ts, &te)) return false;
    fImpl->ReadSettings();
    ParcelEnd in;
    if (i == 0)
        in.next = ts;
    else
        in = t->parcels[i - 1]->end;
    if (in.next < ts) in.next = ts;
    Parcel* p = t->parcels[i].get();
    const ParcelEnd oldEnd = p->end;
    const bool wasComposed = p->start >= 0;
    // The parcel's old lines can be reused when it holds no table: those before the damage when it starts as
    // before, and those after the change when a new line meets them.
    const bool reuse = wasComposed && p->tableParts.empty() && t->damageFrom >= 0;
    const TextIndex keepBefore = reuse && p->begin == in ? t->damageFrom : -1;
    std::vector<InterfacePtr<WaxLine>> old;
    if (reuse) old = p->lines;
    auto fill = fImpl->Fill(t, i, in, te, reuse ? &old : nullptr, keepBefore, t->changeEnd);
    fImpl->Commit(t, i, in, std::move(fill));
    ++fComposedParcels;
    t->firstDamaged = i + 1;
    // Past the change, the same end state means the parcels that follow are still right.
    if (wasComposed && p->end == oldEnd && p->end.next >= t->changeEnd && t->changeEnd >= 0) {
        bool rest = true;
        for (size_t j = i + 1; j < t->parcels.size(); ++j)
            if (t->parcels[j]->start < 0) rest = false;
        if (rest) t->firstDamaged = t->parcels.size();
    }
    if (t->firstDamaged >= t->parcels.size()) {
        t->changeEnd = -1;
        t->damageFrom = std::numeric_limits<TextIndex>::max();
    }
    return true;
}

void StoryLayout::ComposeThrough(ThreadLayout* t, TextIndex index) {
    if (!t) return;
    if (t->kind != ThreadKind::kPrimary) {
        ITextModel* model = Model();
        const TextIndex anchor = model ? AnchorIndex(model, t->dict, t->kind == ThreadKind::kCell) : -1;
        if (anchor >= 0) ComposeThrough(Primary(), t->kind == ThreadKind::kCell ? anchor + 1 : anchor);
        return;
    }
    CheckLayout();
    while (t->firstDamaged < t->parcels.size()) {
        const size_t i = t->firstDamaged;
        TextIndex ts = 0, te = 0;
        if (!t->Range(&ts, &te)) return;
        const TextIndex start = i == 0 ? ts : t->parcels[i - 1]->end.next;
        if (start > index && i > 0) break;
        if (!ComposeNext(t)) break;
    }
}

void StoryLayout::ComposeThroughParcel(ThreadLayout* t, ParcelKey key) {
    if (!t) return;
    if (t->kind != ThreadKind::kPrimary) {
        if (t->Find(key) || t->parcels.empty()) {
            TextIndex s, e;
            if (t->Range(&s, &e)) ComposeThrough(t, s);
        }
        return;
    }
    CheckLayout();
    const int32 idx = t->IndexOf(key);
    if (idx < 0) return;
    while (t->firstDamaged <= static_cast<size_t>(idx) && t->firstDamaged < t->parcels.size())
        if (!ComposeNext(t)) break;
}

void StoryLayout::ComposeAll(ThreadLayout* t) {
    if (!t) return;
    if (t->kind != ThreadKind::kPrimary) {
        TextIndex s, e;
        if (t->Range(&s, &e)) ComposeThrough(t, s);
        return;
    }
    CheckLayout();
    while (t->firstDamaged < t->parcels.size())
        if (!ComposeNext(t)) break;
}

void StoryLayout::ComposeEverything() { ComposeAll(Primary()); }

Parcel* StoryLayout::ParcelContaining(ThreadLayout* t, TextIndex index) {
    if (!t || index < 0) return nullptr;
    TextIndex ts, te;
    if (!t->Range(&ts, &te) || index < ts || index >= te) return nullptr;
    ComposeThrough(t, index);
    if (t->kind != ThreadKind::kPrimary) {
        if (t->parcels.empty()) return nullptr;
        Parcel* p = t->parcels.front().get();
        return p->placed && index >= p->start && index < p->start + p->span ? p : nullptr;
    }
    const size_t limit = std::min(t->firstDamaged, t->parcels.size());
    auto begin = t->parcels.begin(), end = t->parcels.begin() + static_cast<std::ptrdiff_t>(limit);
    auto it =
        std::upper_bound(begin, end, index, [](TextIndex i, const std::unique_ptr<Parcel>& p) { return i < p->start; });
    while (it != begin) {
        --it;
        Parcel* p = it->get();
        if (p->start < 0) continue;
        if (index >= p->start && index < p->start + p->span) return p;
        if (p->span > 0) break;
    }
    return nullptr;
}

TextIndex StoryLayout::OversetStart(ThreadLayout* t) {
    if (!t) return -1;
    TextIndex ts, te;
    if (!t->Range(&ts, &te)) return -1;
    ComposeAll(t);
    if (t->kind != ThreadKind::kPrimary) {
        if (t->parcels.empty() || !t->parcels.front()->placed) return ts;
        const Parcel* p = t->parcels.front().get();
        return p->start + p->span < te ? p->start + p->span : -1;
    }
    if (t->parcels.empty()) return te > ts ? ts : -1;
    const TextIndex end = t->parcels.back()->end.next;
    return end >= 0 && end < te ? end : -1;
}

WaxLine* StoryLayout::LineAt(TextIndex index, Parcel** parcelOut, size_t* lineOut) {
    ThreadLayout* t = ThreadAt(index);
    Parcel* p = ParcelContaining(t, index);
    if (!p) return nullptr;
    const TextIndex rel = index - p->start;
    auto it = std::upper_bound(p->lines.begin(), p->lines.end(), rel,
                               [](TextIndex r, const InterfacePtr<WaxLine>& l) { return r < l->RelStart(); });
    while (it != p->lines.begin()) {
        --it;
        WaxLine* line = it->get();
        if (rel >= line->RelStart() && rel < line->RelStart() + std::max(1, line->GetTextSpan())) {
            if (parcelOut) *parcelOut = p;
            if (lineOut) *lineOut = static_cast<size_t>(it - p->lines.begin());
            return line;
        }
        if (line->GetTextSpan() > 0) break;
    }
    return nullptr;
}

namespace {

// The parcel holding `line`, with the line's index there and its text origin (read first: finding the parcel
// may compose, which can replace the line); nil for no line or one the layout does not hold.
Parcel* ParcelOfLine(StoryLayout& layout, const WaxLine* line, size_t* index, TextIndex* origin) {
    if (!line) return nullptr;
    *origin = line->TextOrigin();
    Parcel* p = nullptr;
    return layout.LineAt(*origin, &p, index) ? p : nullptr;
}

}  // namespace

WaxLine* StoryLayout::NextLine(const WaxLine* line) {
    size_t li = 0;
    TextIndex origin = -1;
    Parcel* p = ParcelOfLine(*this, line, &li, &origin);
    if (!p) return nullptr;
    if (li + 1 < p->lines.size()) return p->lines[li + 1].get();
    ThreadLayout* t = p->thread;
    const int32 pi = t->IndexOf(p->key);
    for (size_t j = static_cast<size_t>(pi) + 1; pi >= 0 && j < t->parcels.size(); ++j) {
        ComposeThroughParcel(t, t->parcels[j]->key);
        if (!t->parcels[j]->lines.empty()) return t->parcels[j]->lines.front().get();
    }
    // The next thread in story order.
    ITextModel* model = Model();
    StoryThreadInfo info;
    if (!model || !model->FindStoryThread(origin, &info)) return nullptr;
    for (int32 n = info.ordinal + 1; n < model->CountStoryThreads(); ++n) {
        StoryThreadInfo next;
        if (!model->GetNthStoryThread(n, &next)) break;
        if (WaxLine* l = LineAt(next.start)) return l;
    }
    return nullptr;
}

WaxLine* StoryLayout::PrevLine(const WaxLine* line) {
    size_t li = 0;
    TextIndex origin = -1;
    Parcel* p = ParcelOfLine(*this, line, &li, &origin);
    if (!p) return nullptr;
    if (li > 0) return p->lines[li - 1].get();
    ThreadLayout* t = p->thread;
    const int32 pi = t->IndexOf(p->key);
    for (int32 j = pi - 1; j >= 0; --j)
        if (!t->parcels[static_cast<size_t>(j)]->lines.empty())
            return t->parcels[static_cast<size_t>(j)]->lines.back().get();
    ITextModel* model = Model();
    StoryThreadInfo info;
    if (!model || !model->FindStoryThread(origin, &info)) return nullptr;
    for (int32 n = info.ordinal - 1; n >= 0; --n) {
        StoryThreadInfo prev;
        if (!model->GetNthStoryThread(n, &prev)) break;
        // The last composed line of that thread.
        for (TextIndex i = prev.end - 1; i >= prev.start;) {
            Parcel* pp = nullptr;
            if (WaxLine* l = LineAt(i, &pp)) return l;
            ThreadLayout* pt = ThreadAt(prev.start);
            const TextIndex overset = OversetStart(pt);
            if (overset < 0 || overset <= prev.start) break;
            i = overset - 1;
        }
    }
    return nullptr;
}

std::vector<TablePart> StoryLayout::TablePartsOf(UID table) {
    std::vector<TablePart> parts;
    ITextModel* model = Model();
    if (!model) return parts;
    const TextIndex anchor = AnchorIndex(model, table, true);
    if (anchor < 0) return parts;
    ThreadLayout* t = Primary();
    ComposeThrough(t, anchor + 1);
    for (size_t i = 0; i < std::min(t->firstDamaged, t->parcels.size()); ++i)
        for (const TablePart& part : t->parcels[i]->tableParts)
            if (part.table == table) parts.push_back(part);
    return parts;
}

}  // namespace host::layout

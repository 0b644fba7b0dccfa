// A line of a column. The first line of a column sits its ascent below the top, every other line its leading
// below the line before, with the spacing between paragraphs; an inline object taller than the leading pushes
// its line down. Lines of paragraphs aligned to the baseline grid move down to the next grid line. Text wrap
// narrows a line to the widest free stretch beside the wrap areas it meets, or moves it below them when that
// stretch is too narrow.
#include "layout/Composer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace host::layout {

using Impl = StoryLayout::Impl;

double Impl::SnapToGrid(const Column& col, double baseline) const {
    if (gridIncrement <= 0) return baseline;
    const double origin = col.pageTop + gridStart;  // in inner coordinates
    const double k = std::ceil((baseline - origin - 1e-6) / gridIncrement);
    return k < 0 ? origin : origin + k * gridIncrement;
}

// The widest free stretch of [left, right] beside the exclusions that meet the band [t, b]; `blockedBottom`
// gets the lowest bottom of those exclusions (for jumping below them).
bool Impl::FreeStretch(const Column& col, double t, double b, double* l, double* r, double* blockedBottom) {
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

double Impl::BlockedBottom(const std::vector<PMRect>& exclusions, double left, double right, double top,
                           double bottom) {
    double lowest = -std::numeric_limits<double>::infinity();
    for (const PMRect& e : exclusions)
        if (e.Top() < bottom && e.Bottom() > top && e.Right() > left && e.Left() < right)
            lowest = std::max(lowest, e.Bottom().Get());
    return lowest;
}

// Sets the baseline of line `u` (from `pos` of `para`): its ascent below `floorY` when it opens the column or a
// stretch below a wrap (`prev` nil), else below `prev`.
void Impl::StackLine(const Column& col, const ParaInfo& para, TextIndex pos, const Unit* prev, double floorY,
                     double inlineHeight, Unit* u) const {
    const bool firstOfPara = pos == para.start;
    if (!prev) {
        u->baseline = floorY + u->ascent;
        u->leading = u->ascent;
    } else if (prev->row) {
        u->baseline = prev->Bottom() + (firstOfPara ? SpaceBetweenParagraphs(*prev->para, para) : 0) + u->ascent;
    } else {
        const double spacing = firstOfPara ? SpaceBetweenParagraphs(*prev->para, para) : 0;
        u->baseline = prev->baseline + spacing + u->leading;
        // An inline object taller than the leading pushes its line down below the line before.
        if (inlineHeight > 0 && prev->Bottom() + spacing + u->ascent > u->baseline) {
            u->baseline = prev->Bottom() + spacing + u->ascent;
            u->leading = u->baseline - prev->baseline;
        }
    }
    if (para.gridAlignment == 1 && (!para.gridFirstLineOnly || firstOfPara)) u->baseline = SnapToGrid(col, u->baseline);
}

// Composes line `pos` of `para` below `prev` (nil at the top of the column).
Impl::Unit Impl::MakeLine(const Column& col, const std::shared_ptr<ParaInfo>& para, TextIndex pos, const Unit* prev) {
    Unit u;
    u.para = para;
    const bool firstOfPara = pos == para->start;
    double l = col.left, r = col.right;
    double floorY = col.top;  // lines below a jump start as at the top
    bool fresh = prev == nullptr;
    const double minWidth = std::max(6.0, 1.5 * para->firstPointSize);
    ++story.fComposedLines;
    // Each jump goes below at least one wrap area, and a stretch found is confirmed by the next turn: a few
    // turns per area settle the line wherever the areas stand.
    const int turns = 3 * static_cast<int>(col.exclusions->size()) + 6;
    for (int attempt = 0; attempt < turns; ++attempt) {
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
        StackLine(col, *para, pos, fresh ? nullptr : prev, floorY, inlineHeight, &u);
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

}  // namespace host::layout

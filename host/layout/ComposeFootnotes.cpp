// Simple flows and footnotes. A footnote or a table cell composes as a simple flow: its lines stacked from the
// top at one width. Footnotes are kept whole: each one is placed entirely, in the column holding its
// reference, or not at all. A line whose footnotes do not fit below it ends the column (keep options apply as
// for any break), so the line opens the next column with its footnotes.
#include "layout/Composer.h"

#include <cmath>
#include <limits>

namespace host::layout {

using Impl = StoryLayout::Impl;

std::shared_ptr<Impl::Flow> Impl::ComposeFlow(TextIndex from, TextIndex end, double width, double maxHeight) {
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
        const double spacing = any && firstOfPara ? SpaceBetweenParagraphs(*prevPara, *para) : 0;
        if (!any)
            fl.baseline = ascent;
        else
            fl.baseline = prevBaseline + spacing + fl.leading;
        // An inline object taller than the leading pushes its line down below the line before.
        if (any && inlineHeight > 0) fl.baseline = std::max(fl.baseline, flow->height + spacing + ascent);
        if (fl.baseline + descent > maxHeight + kFitTolerance) break;
        // Glyphs wider than the flow (see Unit::TooWide): the rest is overset.
        if (fl.line.origin + fl.line.width > width + kFitTolerance &&
            !para->HoldsInline(fl.line.first, fl.line.first + fl.line.length))
            break;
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

// Footnotes of a line: composed at the column's width.
void Impl::AddNotes(const Column& col, Unit* u) {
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

// Only the first line of a column stays when its footnotes do not fit (moving it would leave the column
// empty): it keeps those of its footnotes that fit below it, in reference order, and the others are overset
// (placed nowhere, their parcel lists say so) rather than drawn over the text.
void Impl::FitNotesBelowFirstLine(const Column& col, Unit* u) const {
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

// The height footnotes take at a column's bottom: the space before the first, their heights and the space
// between them.
double Impl::FootArea(int32 count, double heights) const {
    return count == 0 ? 0 : footBefore + heights + footBetween * (count - 1);
}

}  // namespace host::layout

// Simple flows and footnotes. A footnote or a table cell composes as a simple flow: its lines stacked from the
// top at one width. Footnotes are kept whole: each one is placed entirely, in the column holding its
// reference, or not at all. A line whose footnotes do not fit below it ends the column (keep options apply as
// for any break), so the line opens the next column with its footnotes.
#include "layout/Composer.h"

#include "font/Superscript.h"

#include <cmath>
#include <limits>

namespace host::layout {

using Impl = StoryLayout::Impl;

namespace {
int64 Thousandths(double v) {
    return std::isfinite(v) ? static_cast<int64>(std::llround(v * 1000)) : std::numeric_limits<int64>::max();
}
}  // namespace

// `firstIndent`: the first line starts that far right (and is that much narrower).
std::shared_ptr<Impl::Flow> Impl::ComposeFlow(const StoryThreadInfo& thread, double width, double maxHeight,
                                              double firstIndent) {
    const FlowKey key{thread.dictUID.Get(), thread.key, Thousandths(width), Thousandths(maxHeight),
                      Thousandths(firstIndent)};
    auto cached = flowCache.find(key);
    if (cached != flowCache.end()) return cached->second;
    const TextIndex from = thread.start, end = thread.end;
    auto flow = std::make_shared<Flow>();
    flow->origin = from;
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
        fl.x = any ? 0 : firstIndent;
        const double lineWidth = std::max(1.0, width - fl.x);
        double inlineHeight = 0;
        fl.line = para->NextLine(pos, lineWidth, firstOfPara, &inlineHeight);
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
        if (fl.line.origin + fl.line.width > lineWidth + kFitTolerance &&
            !para->HoldsInline(fl.line.first, fl.line.first + fl.line.length))
            break;
        fl.available = lineWidth;
        fl.first = firstOfPara;
        pos = fl.line.first + fl.line.length;
        fl.last = pos >= para->end;
        prevBaseline = fl.baseline;
        flow->height = fl.baseline + descent;
        host::font::KeepApart(fl.line);  // flows are kept (see flowCache)
        flow->lines.push_back(std::move(fl));
        prevPara = para;
        any = true;
        flow->end = pos;
    }
    flowCache[key] = flow;
    return flow;
}

void Impl::DropFlows(UID dict, int32 key) {
    const FlowKey first{dict.Get(), key, std::numeric_limits<int64>::min(), std::numeric_limits<int64>::min(),
                        std::numeric_limits<int64>::min()};
    auto it = flowCache.lower_bound(first);
    while (it != flowCache.end() && it->first.dict == dict.Get() && it->first.key == key) it = flowCache.erase(it);
}

// The room a footnote's number takes before its first line: the number's figures, at the size of the note's
// text, and a small gap.
double Impl::FootnoteNumberRoom(TextIndex reference, TextIndex noteStart) {
    const std::shared_ptr<ParaInfo> para = reader.Get(noteStart);
    if (!para || para->runs.empty()) return 0;
    const host::font::CharStyle& s = para->runs.front().style;
    const host::font::Face& face = s.face ? *s.face : host::font::FaceRegistry::Instance().Default();
    const int32 number = reader.Footnotes().NumberAt(reference);
    return number > 0 ? host::font::SetSuperscript(face, s.pointSize, number).width + host::font::kFootnoteNumberGap
                      : 0;
}

// Footnotes of a line: composed at the column's width, their numbers inside the column before their text.
void Impl::AddNotes(const Column& col, Unit* u) {
    ITextModel* model = Model();
    if (!model) return;
    const TextIndex end = u->line.first + u->line.length;
    for (const auto& [at, ref] : u->para->footnotes) {
        if (at < u->line.first || at >= end) continue;
        StoryThreadInfo info;
        if (!model->FindStoryThreadByKey(ref, 0, &info)) continue;
        // Whole: a footnote is placed entirely or not at all.
        u->notes.emplace_back(
            ref, ComposeFlow(info, std::max(1.0, col.right - col.left), std::numeric_limits<double>::infinity(),
                             FootnoteNumberRoom(at, info.start)));
    }
}

// Only the first line of a column stays when its footnotes do not fit (moving it would leave the column
// empty): it keeps those of its footnotes that fit below it, in reference order, each with those kept before it,
// and the others are overset (placed nowhere, their parcel lists say so) rather than drawn over the text. A note
// too tall for the column does not keep out a shorter one after it.
void Impl::FitNotesBelowFirstLine(const Column& col, Unit* u) const {
    if (!u->para || u->notes.empty() || u->Bottom() > col.bottom + kFitTolerance) return;
    double heights = 0;
    size_t kept = 0;
    for (size_t i = 0; i < u->notes.size(); ++i) {
        const double with = heights + u->notes[i].second->height;
        if (u->Bottom() + u->para->minSpaceBeforeFootnote >
            NotesLimit(col, static_cast<int32>(kept + 1), with) + kFitTolerance)
            continue;
        heights = with;
        if (kept != i) u->notes[kept] = std::move(u->notes[i]);
        ++kept;
    }
    u->notes.resize(kept);
}

// The height footnotes take at a column's bottom: the space before the first, their heights and the space
// between them.
double Impl::FootArea(int32 count, double heights) const {
    return count == 0 ? 0 : footBefore + heights + footBetween * (count - 1);
}

double Impl::FootBottom(const std::vector<PMRect>& exclusions, double left, double right, double bottom,
                        double height) {
    // Each move goes above one more area (the band then ends at that area's top and never meets it again).
    double y = bottom;
    for (size_t turn = 0; turn <= exclusions.size(); ++turn) {
        const double moved = y;
        for (const PMRect& e : exclusions)
            if (e.Top() < y && e.Bottom() > y - height && e.Right() > left && e.Left() < right) y = e.Top().Get();
        if (y == moved) break;
    }
    return y;
}

}  // namespace host::layout

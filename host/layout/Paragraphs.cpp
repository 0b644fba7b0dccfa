/*
 * Reads the paragraphs of a text model into ParaInfo records for composition: their text, style
 * runs with per-run leading, paragraph settings, anchored table, footnote marks, inline objects,
 * and the points where adornment-asking attributes change. ParagraphReader::Get finds the
 * paragraph around an index and reuses a kept record while its extent still matches; otherwise it
 * reads a new one and keeps it by start under a character budget. Records are handed out in
 * periods of kPreparedParagraphs. At each period's end, the line breakers of kept records that
 * nobody else holds are taken back for reuse. ParaInfo::Ready prepares a breaker lazily, and
 * NextLine asks it for lines, raises their ascent for inline objects and splits glyph runs at the
 * adornment cuts.
 */
#include "layout/Paragraphs.h"

#include "font/Superscript.h"
#include "layout/ITableModel.h"
#include "layout/LayoutInternal.h"
#include "text/IAttrReport.h"
#include "text/IComposeScanner.h"
#include "text/IStrand.h"
#include "text/IStyles.h"
#include "text/ITextAttr.h"
#include "text/TextAttributeRunIterator.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace host::layout {

namespace {

// Indices into ComposeClasses, in the same order. GetAttribute(index) on an iterator built from
// that list relies on this, so the enum and the list must change together.
enum AttrIndex : int32 {
    kFamily,
    kFontStyle,
    kSize,
    kTracking,
    kHScale,
    kVScale,
    kLeading,
    kAutoLeading,
    kSpaceBefore,
    kSpaceAfter,
    kSpaceBetween,
    kWordMin,
    kWordDesired,
    kWordMax,
    kLetterMin,
    kLetterDesired,
    kLetterMax,
    kGlyphMin,
    kGlyphDesired,
    kGlyphMax,
    kMinSpaceFootnote,
    kKeepTogether,
    kKeepFirst,
    kKeepLast,
    kKeepWithNext,
    kKeepWithPrevious,
    kKeepRows,
    kGrid,
    kGridFirstLine,
    kAlign,
    kLeftIndent,
    kRightIndent,
    kFirstIndent,
    kHyphenate,
    kStartPosition,
    kTabStops,
    kAttrCount
};

// Built once on first use and shared by all readers; it has kAttrCount entries.
const K2Vector<ClassID>& ComposeClasses() {
    static const K2Vector<ClassID> classes = {kTextAttrFontFamilyBoss,
                                              kTextAttrFontStyleBoss,
                                              kTextAttrPointSizeBoss,
                                              kTextAttrTrackingBoss,
                                              kTextAttrXGlyphScaleBoss,
                                              kTextAttrYGlyphScaleBoss,
                                              kTextAttrLeadingBoss,
                                              kTextAttrAutoLeadingBoss,
                                              kTextAttrSpaceBeforeBoss,
                                              kTextAttrSpaceAfterBoss,
                                              kTextAttrSpaceBetweenParasBoss,
                                              kTextAttrWordSpaceMinBoss,
                                              kTextAttrWordSpaceDesiredBoss,
                                              kTextAttrWordSpaceMaxBoss,
                                              kTextAttrLetterSpaceMinBoss,
                                              kTextAttrLetterSpaceDesiredBoss,
                                              kTextAttrLetterSpaceMaxBoss,
                                              kTextAttrGlyphScaleMinBoss,
                                              kTextAttrGlyphScaleDesiredBoss,
                                              kTextAttrGlyphScaleMaxBoss,
                                              kTextAttrMinSpaceBeforeFootnoteBoss,
                                              kTextAttrKeepLinesTogetherBoss,
                                              kTextAttrKeepFirstLinesBoss,
                                              kTextAttrKeepLastLinesBoss,
                                              kTextAttrKeepWithNextBoss,
                                              kTextAttrKeepBoss,
                                              kTextAttrKeepRowsTogetherBoss,
                                              kTextAttrGridAlignmentBoss,
                                              kTextAttrGridSecondBoss,
                                              kTextAttrAlignmentBoss,
                                              kTextAttrLeftIndentBoss,
                                              kTextAttrRightIndentBoss,
                                              kTextAttrFirstLineIndentBoss,
                                              kTextAttrHyphenationBoss,
                                              kTextAttrStartPositionBoss,
                                              kTextAttrTabStopsBoss};
    return classes;
}

// A missing, non-real or non-finite attribute gives the fallback. For example, an absent auto
// leading gives 1.2.
double RealOf(const TextAttributeRunIterator& it, int32 index, double fallback) {
    PMReal v;
    const IPMUnknown* attr = it.GetAttribute(index);
    if (attr && TextAttr::GetAsReal(attr, &v) && std::isfinite(v.Get())) return v.Get();
    return fallback;
}

// Gives the fallback when the attribute is missing or has no ITextAttrString.
PMString StringOf(const TextAttributeRunIterator& it, int32 index, const char* fallback) {
    const IPMUnknown* attr = it.GetAttribute(index);
    InterfacePtr<ITextAttrString> s(attr, UseDefaultIID());
    return s ? s->GetString() : PMString(fallback);
}

// Orders (family, style) pairs of names, held as strings or as views.
struct ByNames {
    using is_transparent = void;
    using Names = std::pair<std::string_view, std::string_view>;
    // Being transparent, the comparator lets the cache be searched with a pair of string_views, so
    // no strings are built for a lookup.
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
        return Names(a.first, a.second) < Names(b.first, b.second);
    }
};

// Faces by (family, style), looked up once; found by views of the names, without copies of them.
const host::font::Face* FaceFor(std::string_view family, std::string_view style) {
    // Process-wide and never emptied. The registry's answer is stored as it is, so each (family,
    // style) pair goes to the registry only once.
    static std::map<std::pair<std::string, std::string>, const host::font::Face*, ByNames> cache;
    auto it = cache.find(ByNames::Names(family, style));
    if (it != cache.end()) return it->second;
    const host::font::Face* face = host::font::FaceRegistry::Instance().Find(family, style).face;
    cache.emplace(std::make_pair(std::string(family), std::string(style)), face);
    return face;
}

// A style without a face uses the registry's default face.
const host::font::Face* FaceOf(const host::font::CharStyle& s) {
    return s.face ? s.face : &host::font::FaceRegistry::Instance().Default();
}

// A triple the line breaker accepts: ordered, within the breaker's ranges.
host::font::SpacingRange Triple(double lo, double mid, double hi, double floor) {
    // Each value is first raised to floor, then the three are sorted. For example, (1.5, 1, 0.8)
    // with floor 0 becomes (0.8, 1, 1.5), and (-2, 0, 0) with floor -1 becomes (-1, 0, 0).
    double v[3] = {std::max(lo, floor), std::max(mid, floor), std::max(hi, floor)};
    std::sort(v, v + 3);
    return {v[0], v[1], v[2]};
}

// Where in [start, end) the set of attributes that ask for an adornment changes (see ParaInfo::runCuts).
std::vector<TextIndex> AdornmentCuts(ITextModel* model, TextIndex start, TextIndex end,
                                     const K2Vector<ClassID>& classes) {
    std::vector<TextIndex> cuts;
    if (classes.empty()) return cuts;
    // Per listed class: the attribute in effect when it asks for an adornment, else nil; in the run before and in
    // this one.
    std::vector<InterfacePtr<IPMUnknown>> before, now;
    // Each iterator run is a span in which every listed class is constant. The first run gives no
    // cut. A later run gives a cut at its start when any class's adornment-asking attribute
    // appears, vanishes or differs from the run before.
    for (TextAttributeRunIterator it(model, start, end, classes); it; ++it) {
        now.clear();
        now.resize(static_cast<size_t>(classes.Length()));
        for (int32 n = 0; n < classes.Length(); ++n) {
            const IPMUnknown* attr = it.GetAttribute(n);
            if (attr && AttrReportUtils::GetAdornmentClass(attr).IsValid())
                now[static_cast<size_t>(n)] = InterfacePtr<IPMUnknown>(attr);
        }
        if (!before.empty()) {
            bool same = true;
            for (size_t n = 0; n < now.size() && same; ++n)
                same = (!now[n] && !before[n]) || (now[n] && before[n] && TextAttr::AreEqual(now[n], before[n]));
            if (!same) cuts.push_back(it.GetRunStart());
        }
        // Swapping keeps both vectors' storage for the next run; now is cleared and resized at the
        // top of the loop.
        before.swap(now);
    }
    return cuts;
}

}  // namespace

// A paragraph whose breaker is not ready gives an empty Line. *inlineHeight is zeroed before any
// early return.
host::font::Line ParaInfo::NextLine(TextIndex pos, double width, bool firstOfParagraph, double* inlineHeight) const {
    host::font::Line line = Ready() ? breaker.NextLine(pos, width, firstOfParagraph) : host::font::Line();
    if (inlineHeight) *inlineHeight = 0;
    if (line.length <= 0) return line;
    const TextIndex end = line.first + line.length;
    // Each inline object anchored in [first, end) raises the line's ascent to its height, and
    // inlineHeight gets the tallest of them.
    for (const InlineObject& o : inlines) {
        if (o.at < line.first || o.at >= end) continue;
        line.ascent = std::max(line.ascent, o.height);
        if (inlineHeight) *inlineHeight = std::max(*inlineHeight, o.height);
    }
    if (runCuts.empty()) return line;
    // Split glyph runs at the cuts inside them. A cut falls on the first glyph drawing a character at or
    // after it (a ligature across a cut stays whole, on the later side); runs whose glyphs are not in text
    // order are left whole.
    std::vector<host::font::GlyphRun> runs;
    runs.reserve(line.runs.size() + runCuts.size());
    for (host::font::GlyphRun& run : line.runs) {
        // The first cut strictly after the run's first index; a cut equal to firstIndex already
        // lies on a run boundary.
        auto cut = std::upper_bound(runCuts.begin(), runCuts.end(), run.firstIndex);
        const bool ordered = std::is_sorted(run.clusters.begin(), run.clusters.end());
        // Example: a run of characters 10 to 19 with clusters {10, 10, 12, 15, 18} and a cut at
        // 14. lower_bound finds 15 at n = 3, so the head keeps three glyphs and characters 10 to
        // 14 (charCount 5), and the run restarts at 15 with two glyphs.
        while (ordered && cut != runCuts.end() && *cut < run.firstIndex + run.charCount) {
            const auto g = std::lower_bound(run.clusters.begin(), run.clusters.end(), *cut);
            const size_t n = static_cast<size_t>(g - run.clusters.begin());
            const TextIndex at = g == run.clusters.end() ? run.firstIndex + run.charCount : *g;
            // When the cut lies before the first glyph's cluster, or past the last one, this run
            // is left with no more splits.
            if (n == 0 || at >= run.firstIndex + run.charCount) break;
            host::font::GlyphRun head = run;  // the style of the run; its glyphs up to the cut
            head.charCount = at - run.firstIndex;
            // first(n) and subspan(n) give the head the first n entries and leave the rest in the
            // run, the same way for all four parallel arrays.
            auto cutAt = [n](auto& headPart, auto& tailPart) {
                headPart = tailPart.first(n);
                tailPart = tailPart.subspan(n);
            };
            cutAt(head.glyphs, run.glyphs);
            cutAt(head.clusters, run.clusters);
            cutAt(head.x, run.x);
            cutAt(head.advances, run.advances);
            run.charCount -= head.charCount;
            run.firstIndex = at;
            runs.push_back(std::move(head));
            // Searches after the new start, so cuts that fell among the head's characters are
            // passed over.
            cut = std::upper_bound(runCuts.begin(), runCuts.end(), at);
        }
        runs.push_back(std::move(run));
    }
    line.runs = std::move(runs);
    return line;
}

// If no run gives a positive leading, the line uses auto leading times its largest point size, or
// times the paragraph's first point size when the line reports none. For example, 1.2 × 10 pt =
// 12.
double ParaInfo::LineLeading(const host::font::Line& line) const {
    const double leading = RunsLeading(line.first, line.length);
    return leading > 0 ? leading : autoLeading * (line.maxPointSize > 0 ? line.maxPointSize : firstPointSize);
}

double ParaInfo::RunsLeading(TextIndex first, int32 length) const {
    double leading = 0;
    // An empty line still counts as one character, so it takes the leading of the run at first.
    const TextIndex lineEnd = first + std::max(length, 1);
    // Runs are few and in order: find the first that overlaps the line.
    auto it = std::upper_bound(runs.begin(), runs.end(), first,
                               [](TextIndex i, const host::font::StyleRun& r) { return i < r.start; });
    // The last run starting at or before first, or 0 when first comes before every run.
    size_t k = it == runs.begin() ? 0 : static_cast<size_t>(it - runs.begin() - 1);
    for (; k < runs.size() && runs[k].start < lineEnd; ++k) {
        // A negative entry (the -1 stored when no leading is set) means auto: autoLeading times
        // that run's point size.
        const double lead = runLeading[k] < 0 ? autoLeading * runs[k].style.pointSize : runLeading[k];
        leading = std::max(leading, lead);
    }
    return leading;
}

bool ParaInfo::HoldsInline(TextIndex from, TextIndex to) const {
    return std::any_of(inlines.begin(), inlines.end(),
                       [&](const InlineObject& o) { return o.at >= from && o.at < to; });
}

double ParaInfo::Ascent() const {
    // Without runs, ascent and descent are estimated as 0.9 and 0.25 of the first point size.
    // Otherwise they come from the first run's face metrics scaled vertically.
    if (runs.empty()) return firstPointSize * 0.9;
    const auto& s = runs.front().style;
    return FaceOf(s)->Metrics(s.pointSize).ascent * s.verticalScale;
}

double ParaInfo::Descent() const {
    if (runs.empty()) return firstPointSize * 0.25;
    const auto& s = runs.front().style;
    return FaceOf(s)->Metrics(s.pointSize).descent * s.verticalScale;
}

// For each attribute list, keyed by its address, caches the classes that have no host class info.
// The stored shared_ptr keeps the list alive, so that address can't be reused while the entry
// exists. Past 256 entries the whole cache is emptied. Each found class is appended to classes at
// most once.
void ParagraphReader::AddPluginClasses(const boost::shared_ptr<const AttributeBossList>& list,
                                       K2Vector<ClassID>* classes) {
    if (!list) return;
    auto found = fPluginClasses.find(list.get());
    if (found == fPluginClasses.end()) {
        if (fPluginClasses.size() > 256) fPluginClasses.clear();
        std::vector<ClassID> plugins;
        for (int32 n = 0; n < list->CountBosses(); ++n)
            if (!TextAttr::GetHostClassInfo(list->GetClassN(n))) plugins.push_back(list->GetClassN(n));
        found = fPluginClasses.emplace(list.get(), std::make_pair(list, std::move(plugins))).first;
    }
    for (ClassID cls : found->second.second)
        if (classes->Location(cls) < 0) classes->push_back(cls);
}

// Those of the document defaults, of the paragraph styles there with the styles they are based on, and of the
// local overrides of both strands.
const K2Vector<ClassID>& ParagraphReader::PluginClassesIn(TextIndex start, TextIndex end) {
    // The result lives in fClassesRead and is overwritten by the next call.
    K2Vector<ClassID>& classes = fClassesRead;
    classes.clear();
    IDataBase* db = GetDataBase(fModel);
    if (InterfacePtr<ITextAttributes> defaults(StyleUtils::QueryDefaultTextAttributes(db)); defaults)
        AddPluginClasses(defaults->GetAttributes(), &classes);
    for (ClassID strandClass : {kCharAttrStrandBoss, kParaAttrStrandBoss}) {
        InterfacePtr<IAttributeStrand> strand(
            static_cast<IAttributeStrand*>(fModel->QueryStrand(strandClass, IID_IATTRIBUTESTRAND)));
        if (!strand) continue;
        // Walks the strand's override runs from start, advancing by each run's length. A run
        // without overrides, or with zero length, ends the walk for that strand.
        for (TextIndex at = start; at < end;) {
            int32 length = 0;
            auto overrides = strand->GetLocalOverrides(at, &length);
            if (!overrides || length <= 0) break;
            AddPluginClasses(overrides, &classes);
            if (strandClass == kParaAttrStrandBoss) {
                // For paragraph runs, each style in the based-on chain of the run's style adds its
                // classes too; fChainRead is reused storage.
                StyleUtils::GetBasedOnChain(db, strand->GetStyleUID(at), &fChainRead);
                for (UID style : fChainRead) {
                    InterfacePtr<ITextAttributes> attrs(db, style, UseDefaultIID());
                    if (attrs) AddPluginClasses(attrs->GetAttributes(), &classes);
                }
            }
            at += length;
        }
    }
    return classes;
}

std::shared_ptr<ParaInfo> ParagraphReader::Get(TextIndex index) {
    // Gives nullptr without a model, or when the index lies in no non-empty paragraph.
    if (!fModel) return nullptr;
    TextIndex start = -1;
    int32 length = 0;
    if (!fModel->GetParagraph(index, &start, &length) || length <= 0) return nullptr;
    if (const auto kept = fKept.find(start); kept != fKept.end()) {
        const std::shared_ptr<ParaInfo>& info = kept->second;
        // A kept record is reused only while it still ends where the paragraph does. A reused
        // record that lost its breaker takes a spare one if there is any; otherwise Ready builds a
        // new breaker later.
        if (info->end == start + length) {
            if (info->withoutBreaker && !fSpareBreakers.empty()) {
                info->breaker = std::move(fSpareBreakers.back());
                fSpareBreakers.pop_back();
                info->withoutBreaker = false;
            }
            HandOut(info);
            return info;
        }
        // Removes the stale record, along with any other record that starts within fLongest before
        // start and reaches past it.
        Forget(start, start);
    }
    // Past the kKeptCharacters budget, every kept paragraph is dropped before the new one is read,
    // so the count starts again from this paragraph alone.
    if (fCachedCharacters + static_cast<size_t>(length) > kKeptCharacters) DropAll();
    std::shared_ptr<ParaInfo> info = Read(start, length);
    info->kept = true;
    fKept.emplace(start, info);
    fCachedCharacters += static_cast<size_t>(length);
    // fLongest bounds how far before a position a kept paragraph can start, which Forget relies
    // on.
    fLongest = std::max(fLongest, static_cast<TextIndex>(length));
    HandOut(info);
    return info;
}

// Drops the kept paragraphs that overlap the edited range widened to whole paragraphs. If the
// model cannot give both paragraphs, it falls back to Invalidate(start).
void ParagraphReader::InvalidateInPlace(TextIndex start, int32 length) {
    TextIndex first = -1, last = -1;
    int32 firstLength = 0, lastLength = 0;
    if (!fModel || !fModel->GetParagraph(start, &first, &firstLength) ||
        !fModel->GetParagraph(std::max(start, start + length), &last, &lastLength)) {
        Invalidate(start);
        return;
    }
    const TextIndex from = std::min(first, start);
    const TextIndex to = std::max(last + lastLength, start + length);
    // Using from - 1 also drops the paragraph ending exactly at from, which Forget would otherwise
    // pass over because it skips records ending at or before its from.
    Forget(from - 1, to);
}

void ParagraphReader::Forget(TextIndex from, TextIndex to) {
    // Kept paragraphs do not overlap but for stale ones: those that can reach `from` start at most the longest
    // paragraph's length before it.
    for (auto it = fKept.lower_bound(from > fLongest ? from - fLongest : 0); it != fKept.end() && it->first <= to;) {
        ParaInfo& info = *it->second;
        if (info.end <= from) {
            ++it;
            continue;
        }
        fCachedCharacters -= static_cast<size_t>(info.end - info.start);
        info.kept = false;
        it = fKept.erase(it);
    }
}

void ParagraphReader::DropAll() {
    // Breakers of records held only by fKept go to the spares first. The period lists are emptied
    // so that no later period end looks at dropped records.
    RecycleBreakers();
    for (auto& [start, info] : fKept) info->kept = false;
    fKept.clear();
    fCachedCharacters = 0;
    fLongest = 0;
    fHanded.clear();
    fHeld.clear();
}

void ParagraphReader::HandOut(const std::shared_ptr<ParaInfo>& info) {
    // Each record is listed at most once per period, and the period ends once kPreparedParagraphs
    // records are listed in it.
    if (info->handedOut == fPeriod) return;
    info->handedOut = fPeriod;
    fHanded.push_back(info);
    if (fHanded.size() >= kPreparedParagraphs) EndPeriod();
}

void ParagraphReader::EndPeriod() {
    for (const auto& held : fHeld) {
        const std::shared_ptr<ParaInfo> p = held.lock();
        // Records from the previous period that were not handed out again lose their breaker, but
        // only when still kept and held by fKept and this lock alone (use_count 2). The others
        // move into the new period's held list.
        if (!p || p->handedOut == fPeriod || p->withoutBreaker) continue;
        // Only the reader (and this lock) may hold it: a holder may be using its breaker.
        if (p->kept && p.use_count() == 2)
            TakeBreaker(*p);
        else
            fHanded.push_back(held);  // still in use: looked at again at the end of this period
    }
    // This period's list becomes the held list that the next period's end examines.
    fHeld = std::move(fHanded);
    fHanded.clear();
    ++fPeriod;
}

void ParagraphReader::TakeBreaker(ParaInfo& info) {
    // At most kPreparedParagraphs spares are kept; a surplus breaker is destroyed here.
    if (fSpareBreakers.size() < kPreparedParagraphs) {
        fSpareBreakers.push_back(std::move(info.breaker));
    } else {
        host::font::LineBreaker gone(std::move(info.breaker));  // its buffers go with it
    }
    info.withoutBreaker = true;
    // Clearing prepared makes Ready build and prepare a breaker again the next time it is asked.
    info.prepared = info.ok = false;
}

void ParagraphReader::RecycleBreakers() {
    // Only records held by fKept alone (use_count 1) give up their breaker, and only while spares
    // are below kPreparedParagraphs.
    for (auto& [start, info] : fKept)
        if (info.use_count() == 1 && !info->withoutBreaker && fSpareBreakers.size() < kPreparedParagraphs)
            fSpareBreakers.push_back(std::move(info->breaker));
}

namespace {

// The paragraph attributes of vertical stacking and line breaking, from the paragraph's first run.
void ReadParagraphSettings(const TextAttributeRunIterator& it, ParaInfo* p) {
    // Values come from the paragraph's first run. Spacings and most counts are clamped at 0, the
    // start position to 0..3, and alignment codes 1 to 4 map to centre, right, justified and
    // justify-all, with any other code giving left.
    p->autoLeading = std::max(0.0, RealOf(it, kAutoLeading, 1.2));
    p->spaceBefore = std::max(0.0, RealOf(it, kSpaceBefore, 0));
    p->spaceAfter = std::max(0.0, RealOf(it, kSpaceAfter, 0));
    p->spaceBetween = RealOf(it, kSpaceBetween, 0);
    p->minSpaceBeforeFootnote = std::max(0.0, RealOf(it, kMinSpaceFootnote, 0));
    p->keepTogether = RealOf(it, kKeepTogether, 0) != 0;
    p->keepFirst = static_cast<int32>(std::lround(RealOf(it, kKeepFirst, 2)));
    p->keepLast = static_cast<int32>(std::lround(RealOf(it, kKeepLast, 2)));
    p->keepWithNext = std::max(0, static_cast<int32>(std::lround(RealOf(it, kKeepWithNext, 0))));
    p->keepWithPrevious = RealOf(it, kKeepWithPrevious, 0) != 0;
    p->keepRows = std::max(0, static_cast<int32>(std::lround(RealOf(it, kKeepRows, 0))));
    p->gridAlignment = static_cast<int32>(std::lround(RealOf(it, kGrid, 0)));
    p->gridFirstLineOnly = RealOf(it, kGridFirstLine, 0) != 0;
    p->startPosition = static_cast<int16>(std::clamp<long>(std::lround(RealOf(it, kStartPosition, 0)), 0, 3));
    auto& s = p->style;
    switch (static_cast<int32>(std::lround(RealOf(it, kAlign, 0)))) {
    case 1: s.alignment = host::font::Alignment::Centre; break;
    case 2: s.alignment = host::font::Alignment::Right; break;
    case 3: s.alignment = host::font::Alignment::Justified; break;
    case 4: s.alignment = host::font::Alignment::JustifiedAll; break;
    default: s.alignment = host::font::Alignment::Left; break;
    }
    s.leftIndent = RealOf(it, kLeftIndent, 0);
    s.rightIndent = RealOf(it, kRightIndent, 0);
    s.firstLineIndent = RealOf(it, kFirstIndent, 0);
    // Floors per triple: 0 for word spacing, -1 for letter spacing and 0.01 for glyph scaling.
    s.wordSpacing = Triple(RealOf(it, kWordMin, 0.8), RealOf(it, kWordDesired, 1), RealOf(it, kWordMax, 1.33), 0);
    s.letterSpacing = Triple(RealOf(it, kLetterMin, 0), RealOf(it, kLetterDesired, 0), RealOf(it, kLetterMax, 0), -1);
    s.glyphScaling = Triple(RealOf(it, kGlyphMin, 1), RealOf(it, kGlyphDesired, 1), RealOf(it, kGlyphMax, 1), 0.01);
    s.hyphenation.enabled = RealOf(it, kHyphenate, 0) != 0;
    s.tabStops.clear();
    // Tab stops are rebuilt from scratch; an unknown tab alignment becomes left.
    if (InterfacePtr<ITextAttrTabStops> tabs(it.GetAttribute(kTabStops), UseDefaultIID()); tabs) {
        for (const TextTabStop& t : tabs->GetTabStops()) {
            host::font::TabStop stop;
            stop.position = t.position.Get();
            stop.alignment = t.alignment == TextTabStop::kCentre    ? host::font::TabAlignment::Centre
                             : t.alignment == TextTabStop::kRight   ? host::font::TabAlignment::Right
                             : t.alignment == TextTabStop::kDecimal ? host::font::TabAlignment::Decimal
                                                                    : host::font::TabAlignment::Left;
            stop.leader = static_cast<char32_t>(t.leader);
            stop.decimal = static_cast<char32_t>(t.decimal);
            s.tabStops.push_back(stop);
        }
    }
}

// The breaker's style of the run at the iterator.
host::font::StyleRun StyleRunOf(const TextAttributeRunIterator& it, const ParaInfo& p, FootnoteNumbers& numbers) {
    host::font::StyleRun run;
    run.start = it.GetRunStart();
    run.length = it.GetRunEnd() - it.GetRunStart();
    // A zero-length run is returned without a face, and ReadStyleRuns skips it.
    if (run.length <= 0) return run;
    // Missing family or style names fall back to the names given here before the face lookup.
    run.style.face =
        FaceFor(StringOf(it, kFamily, "Liberation Serif").GetString(), StringOf(it, kFontStyle, "Regular").GetString());
    run.style.pointSize = std::max(0.1, RealOf(it, kSize, 12));
    run.style.tracking = RealOf(it, kTracking, 0);
    run.style.horizontalScale = std::max(0.01, RealOf(it, kHScale, 1));
    run.style.verticalScale = std::max(0.01, RealOf(it, kVScale, 1));
    // Only a paragraph with inline objects or footnotes gives its runs a width callback. The
    // callback maps a text index to that object's frame width, or to the width of the footnote
    // number set as superscript in this run's face and size, and gives 0 elsewhere.
    if (!p.footnotes.empty() || !p.inlines.empty()) {
        // An anchored object is as wide as its frame; a footnote reference mark as wide as its figures.
        std::vector<std::pair<TextIndex, double>> widths;
        for (const InlineObject& o : p.inlines) widths.emplace_back(o.at, o.width);
        for (const auto& [at, ref] : p.footnotes)
            widths.emplace_back(
                at, host::font::SetSuperscript(*FaceOf(run.style), run.style.pointSize, numbers.NumberAt(at)).width);
        run.style.inlineObjectWidth = [widths = std::move(widths)](TextIndex at) {
            for (const auto& [where, width] : widths)
                if (where == at) return width;
            return 0.0;
        };
    }
    return run;
}

// Runs must cover the paragraph without gaps for the breaker; any hole is filled with the neighbouring style.
void CoverParagraph(ParaInfo* p) {
    // With no runs, one default-styled run spans the paragraph with auto leading (-1), so runs and
    // runLeading stay the same length.
    if (p->runs.empty()) {
        host::font::StyleRun run;
        run.start = p->start;
        run.length = p->end - p->start;
        p->runs.push_back(run);
        p->runLeading.push_back(-1);
        return;
    }
    // Example: paragraph [100, 130) with runs at 102 (length 5) and 110 (length 8). The first
    // becomes 100 with length 10, and the last becomes 110 with length 20.
    p->runs.front().length += p->runs.front().start - p->start;
    p->runs.front().start = p->start;
    for (size_t i = 1; i < p->runs.size(); ++i) {
        auto& prev = p->runs[i - 1];
        prev.length = p->runs[i].start - prev.start;
    }
    p->runs.back().length = p->end - p->runs.back().start;
}

// Writes breaker and ok through a const ParaInfo, so both can be changed from const paths such as
// Ready.
void PrepareBreaker(const ParaInfo& p) {
    host::font::Paragraph para;
    para.text = p.text;
    para.storyStart = p.start;
    para.runs = p.runs;
    para.style = p.style;
    // A footnote's reference mark stays on the line of the word it follows.
    std::vector<TextIndex> marks;
    marks.reserve(p.footnotes.size());
    for (const auto& [at, uid] : p.footnotes) marks.push_back(at);
    para.glued = marks;
    p.ok = p.breaker.Prepare(para);
    if (!p.ok) {
        // Values the breaker refuses (they passed the attribute limits): fall back to plain settings rather
        // than leave the paragraph uncomposed.
        para.style = host::font::ParaStyle();
        para.style.alignment = p.style.alignment;
        p.ok = p.breaker.Prepare(para);
    }
}

}  // namespace

bool ParaInfo::Ready() const {
    // Prepares only once: prepared is set first, so a failed preparation is not retried until
    // TakeBreaker clears the flag. A record whose breaker was taken gets a fresh one.
    if (!prepared) {
        prepared = true;
        if (withoutBreaker) {
            breaker = host::font::LineBreaker();
            withoutBreaker = false;
        }
        PrepareBreaker(*this);
    }
    return ok;
}

// Steps back while the previous paragraph's keep-with-next is at least 0.5, or this paragraph's
// keep attribute is non-zero, for at most 64 paragraphs. Missing values count as 0, and the result
// is the first paragraph of the chain.
TextIndex KeptChainStart(ITextModel* model, TextIndex start) {
    // Asked on every change of text: each value is resolved alone, without a run walk around it.
    InterfacePtr<IComposeScanner> scanner(model, UseDefaultIID());
    const auto valueAt = [&scanner](TextIndex at, ClassID cls) {
        InterfacePtr<IPMUnknown> attr(scanner ? scanner->QueryAttributeAt(at, at + 1, cls, IID_IUNKNOWN) : nullptr);
        PMReal v;
        return attr && TextAttr::GetAsReal(attr, &v) && std::isfinite(v.Get()) ? v.Get() : 0.0;
    };
    // A chain longer than a column is broken within it anyway: a few dozen paragraphs are enough.
    for (int32 n = 0; n < 64 && start > 0; ++n) {
        TextIndex previous = -1;
        int32 length = 0;
        // Stops when the model gives no paragraph that starts strictly before start, so each step
        // makes progress.
        if (!model->GetParagraph(start - 1, &previous, &length) || previous >= start) break;
        if (!(valueAt(previous, kTextAttrKeepWithNextBoss) >= 0.5) && valueAt(start, kTextAttrKeepBoss) == 0) break;
        start = previous;
    }
    return start;
}

std::shared_ptr<ParaInfo> ParagraphReader::Read(TextIndex start, int32 length) {
    std::shared_ptr<ParaInfo> p;
    // A spare breaker is reused when one exists.
    if (fSpareBreakers.empty()) {
        p = std::make_shared<ParaInfo>();
    } else {
        p = std::make_shared<ParaInfo>(std::move(fSpareBreakers.back()));
        fSpareBreakers.pop_back();
    }
    p->start = start;
    p->end = start + length;
    fModel->CopyText(start, length, p->text);
    // Owned items are read before style runs because StyleRunOf uses the footnotes and inlines for
    // widths. firstPointSize is taken before CoverParagraph, so the filler run of a paragraph
    // without runs does not set it.
    ReadOwnedItems(p.get());
    ReadStyleRuns(p.get());
    if (!p->runs.empty()) p->firstPointSize = p->runs.front().style.pointSize;
    p->runCuts = AdornmentCuts(fModel, start, start + length, PluginClassesIn(start, start + length));
    CoverParagraph(p.get());
    return p;
}

// The table the paragraph anchors, its footnote references and its inline objects.
void ParagraphReader::ReadOwnedItems(ParaInfo* p) {
    InterfacePtr<IOwnedItemStrand> owned(
        static_cast<IOwnedItemStrand*>(fModel->QueryStrand(kOwnedItemStrandBoss, IID_IOWNEDITEMSTRAND)));
    if (!owned) return;
    const TextIndex start = p->start;
    IDataBase* db = GetDataBase(fModel);
    K2Vector<OwnedItemData> items;
    owned->CollectOwnedItems(start, p->end - start, &items);
    for (const OwnedItemData& item : items) {
        // Items outside the paragraph's copied text are skipped.
        if (item.at < start || item.at - start >= static_cast<TextIndex>(p->text.size())) continue;
        const textchar ch = p->text[static_cast<size_t>(item.at - start)];
        // A table counts only at the paragraph's first character, and only when that character is
        // the table anchor; footnotes and anchored objects count only on object characters.
        if (item.cls == kTableFrameBoss && item.at == start && ch == TextChar::kTableAnchor) {
            InterfacePtr<ITableFrame> tf(db, item.uid, UseDefaultIID());
            if (tf) p->table = tf->GetModelRef().GetUID();
        } else if (item.cls == kFootnoteReferenceBoss && ch == TextChar::kObject) {
            p->footnotes.emplace_back(item.at, item.uid);
        } else if (item.cls == kAnchoredObjectBoss && ch == TextChar::kObject) {
            InlineObject object{item.at, item.uid, 0, 0};
            // An object without a frame takes no room (and is still watched: a frame may come back).
            AnchoredObjectSize(db, item.uid, &object.width, &object.height);
            // The size is also kept by UID in fInlineSizes, zero for an object without a frame.
            fInlineSizes[item.uid.Get()] = {object.width, object.height};
            p->inlines.push_back(object);
        }
    }
}

// The paragraph's settings and the breaker's style runs; runs of equal style next to each other are merged
// (fewer runs for the breaker).
void ParagraphReader::ReadStyleRuns(ParaInfo* p) {
    bool first = true;
    for (TextAttributeRunIterator it(fModel, p->start, p->end, ComposeClasses()); it; ++it) {
        if (first) {
            first = false;
            // The first run also supplies the paragraph's settings.
            ReadParagraphSettings(it, p);
        }
        host::font::StyleRun run = StyleRunOf(it, *p, fFootnotes);
        if (run.length <= 0) continue;
        // -1 marks a run without an explicit leading, which RunsLeading treats as auto.
        const double lead = RealOf(it, kLeading, -1);
        if (!p->runs.empty()) {
            auto& last = p->runs.back();
            const double lastLead = p->runLeading.back();
            // Runs merge only when they are contiguous and have the same face, point size,
            // tracking, horizontal and vertical scale and leading; the merged run keeps the
            // earlier run's other fields.
            if (last.start + last.length == run.start && last.style.face == run.style.face &&
                last.style.pointSize == run.style.pointSize && last.style.tracking == run.style.tracking &&
                last.style.horizontalScale == run.style.horizontalScale &&
                last.style.verticalScale == run.style.verticalScale && lastLead == lead) {
                last.length += run.length;
                continue;
            }
        }
        p->runLeading.push_back(lead);
        p->runs.push_back(std::move(run));
    }
}

}  // namespace host::layout

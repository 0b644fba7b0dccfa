// What composition reads from a story for one paragraph (layout-internal): its text, its style runs for the
// line breaker, the paragraph attributes of vertical stacking, resolved through the compose scanner's chain
// (override -> style -> root style -> document defaults), its inline objects and the places where the
// adornments its attributes ask for change.
#pragma once

#include "base/K2Vector.h"
#include "font/LineBreaker.h"
#include "layout/FootnoteNumbers.h"
#include "text/ITextModel.h"

#include <boost/shared_ptr.hpp>

#include <limits>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

class AttributeBossList;

namespace host::layout {

// An anchored object at a U+FFFC of the text: composed as one character as wide as its frame, and as tall.
struct InlineObject {
    TextIndex at = -1;
    UID object;  // the anchored object (kAnchoredObjectBoss)
    double width = 0, height = 0;
};

struct ParaInfo {
    ParaInfo() = default;
    // With a breaker that served another paragraph (its buffers keep their room).
    explicit ParaInfo(host::font::LineBreaker reused) : breaker(std::move(reused)) {}

    TextIndex start = -1;
    TextIndex end = -1;  // exclusive, after the paragraph mark
    std::u32string text;
    std::vector<host::font::StyleRun> runs;
    std::vector<double> runLeading;  // per run: the leading attribute (-1 = auto)
    host::font::ParaStyle style;
    double autoLeading = 1.2;
    double spaceBefore = 0, spaceAfter = 0, spaceBetween = 0, minSpaceBeforeFootnote = 0;
    bool keepTogether = false;
    int32 keepFirst = 2, keepLast = 2, keepWithNext = 0;
    bool keepWithPrevious = false;
    int32 keepRows = 0;
    int32 gridAlignment = 0;
    bool gridFirstLineOnly = false;
    int16 startPosition = 0;
    UID table;  // the table model this paragraph anchors (its first character is U+0016)
    std::vector<std::pair<TextIndex, UID>> footnotes;  // footnote references: position, reference object
    std::vector<InlineObject> inlines;                 // in text order
    // Story indices inside the paragraph where the set of attributes asking for an adornment changes: wax
    // runs split there (the breaker's runs do not, so line breaks and shaping stay as they are).
    std::vector<TextIndex> runCuts;
    double firstPointSize = 12;
    // The breaker is prepared on first use (Ready): a paragraph whose lines only moved keeps their breaks and
    // never asks for it.
    mutable host::font::LineBreaker breaker;
    mutable bool ok = false;        // the breaker is prepared
    mutable bool prepared = false;  // preparing it was tried
    // The reader took the breaker back (`breaker` is empty until one is given again, or made when needed).
    mutable bool withoutBreaker = false;
    bool kept = false;     // the reader keeps it
    uint64 handedOut = 0;  // the reader's period in which it last handed the paragraph out

    // Prepares the breaker unless that was tried already; whether it is prepared.
    bool Ready() const;

    // The line from `pos` at `width` with its glyph runs split at runCuts and its ascent raised to the
    // tallest inline object on it; `inlineHeight` (may be nil) gets that object's height (0: none).
    host::font::Line NextLine(TextIndex pos, double width, bool firstOfParagraph, double* inlineHeight = nullptr) const;
    // Leading of a composed line: the largest leading of its runs, auto leading being factor x point size.
    double LineLeading(const host::font::Line& line) const;
    // The largest leading of the runs over [first, first + length) (0: none gives one).
    double RunsLeading(TextIndex first, int32 length) const;
    // Whether an inline object sits in [from, to).
    bool HoldsInline(TextIndex from, TextIndex to) const;
    // Ascent and descent of the paragraph's first character (for empty lines and tables).
    double Ascent() const;
    double Descent() const;
};

// The start of the first paragraph kept with the one starting at `start` by keep with next or keep with previous
// (`start` when none is): where the column break that a change of that paragraph can move lies.
TextIndex KeptChainStart(ITextModel* model, TextIndex start);

// Reads paragraphs of one story and keeps what it read until a change reaches them, so that composing again after
// a change reads only the paragraphs it touched. Only the paragraphs in use keep a prepared breaker (the breaker is
// by far the largest part of a paragraph): one not handed out for a while gives its breaker up, and prepares one
// again if it is broken again.
class ParagraphReader {
public:
    explicit ParagraphReader(ITextModel* model) : fModel(model) {}
    void SetModel(ITextModel* model) {
        fModel = model;
        fFootnotes.SetModel(model);
        Clear();
    }
    // The paragraph holding `index`; nil outside the story.
    std::shared_ptr<ParaInfo> Get(TextIndex index);
    void Clear() {
        fFootnotes.Clear();
        DropAll();
        fInlineSizes.clear();
        fPluginClasses.clear();
    }
    // Forgets the paragraphs a change from `from` on can affect (those ending after it); earlier ones stay.
    void Invalidate(TextIndex from) { Forget(from, std::numeric_limits<TextIndex>::max()); }
    // Forgets the paragraphs a change of [start, start + length) that moved no text can affect: those that overlap
    // the paragraphs holding it now (a changed paragraph mark also changes where paragraphs start and end).
    void InvalidateInPlace(TextIndex start, int32 length);

    // The numbers of the story's footnotes (reference marks are as wide as their figures).
    FootnoteNumbers& Footnotes() { return fFootnotes; }

    // The anchored objects whose sizes the paragraphs read so far were composed with, and those sizes.
    std::unordered_map<uint32, std::pair<double, double>>& InlineSizes() { return fInlineSizes; }

private:
    // Paragraphs handed out in a period keep their breakers through the next one.
    static constexpr size_t kPreparedParagraphs = 64;
    // The text the kept paragraphs may hold together (characters) before they are all read again.
    static constexpr size_t kKeptCharacters = size_t(1) << 22;
    std::shared_ptr<ParaInfo> Read(TextIndex start, int32 length);
    // Forgets the kept paragraphs that end after `from` and start at or before `to`.
    void Forget(TextIndex from, TextIndex to);
    // Forgets every kept paragraph (their breakers go to the spares first: see RecycleBreakers).
    void DropAll();
    // Notes that a paragraph was handed out; ends the period once enough paragraphs were.
    void HandOut(const std::shared_ptr<ParaInfo>& info);
    // The paragraphs handed out in the period before this one and not since give their breakers up (unless
    // someone else still holds them).
    void EndPeriod();
    // The breakers of the kept paragraphs nobody else holds go to the spares before the paragraphs are dropped:
    // a paragraph read later prepares one of them again, reusing its buffers instead of allocating new ones.
    void RecycleBreakers();
    // Takes a paragraph's breaker for the spares (it prepares a new one if it is broken again).
    void TakeBreaker(ParaInfo& info);
    void ReadOwnedItems(ParaInfo* p);
    void ReadStyleRuns(ParaInfo* p);
    // The plug-in attribute classes that may be in effect in [start, end) (see Paragraphs.cpp), valid until the
    // next call.
    const K2Vector<ClassID>& PluginClassesIn(TextIndex start, TextIndex end);
    // Adds the plug-in classes of a list to `classes`; remembered per list (lists are immutable, and a list
    // held here stays what it was).
    void AddPluginClasses(const boost::shared_ptr<const AttributeBossList>& list, K2Vector<ClassID>* classes);

    ITextModel* fModel;
    FootnoteNumbers fFootnotes;
    std::unordered_map<const AttributeBossList*,
                       std::pair<boost::shared_ptr<const AttributeBossList>, std::vector<ClassID>>>
        fPluginClasses;
    K2Vector<ClassID> fClassesRead;  // PluginClassesIn's answer, its room kept from one paragraph to the next
    K2Vector<UID> fChainRead;        // PluginClassesIn's style chains, likewise
    std::map<TextIndex, std::shared_ptr<ParaInfo>> fKept;  // by start
    size_t fCachedCharacters = 0;
    TextIndex fLongest = 0;  // the longest paragraph kept (how far before a place one that holds it can start)
    uint64 fPeriod = 1;
    std::vector<std::weak_ptr<ParaInfo>> fHanded;  // handed out in this period
    std::vector<std::weak_ptr<ParaInfo>> fHeld;    // handed out in the period before
    std::vector<host::font::LineBreaker> fSpareBreakers;
    std::unordered_map<uint32, std::pair<double, double>> fInlineSizes;  // anchored object UID -> (width, height)
};

}  // namespace host::layout

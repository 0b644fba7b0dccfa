// What composition reads from a story for one paragraph (layout-internal): its text, its style runs for the
// line breaker, and the paragraph attributes of vertical stacking, resolved through the compose scanner's
// chain (override -> style -> root style -> document defaults).
#pragma once

#include "font/LineBreaker.h"
#include "text/ITextModel.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace host::layout {

struct ParaInfo {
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
    UID table;                     // the table model this paragraph anchors (its first character is U+0016)
    std::vector<std::pair<TextIndex, UID>> footnotes;  // footnote references: position, reference object
    double firstPointSize = 12;
    host::font::LineBreaker breaker;
    bool ok = false;               // the breaker is prepared

    // Leading of a composed line: the largest leading of its runs, auto leading being factor x point size.
    double LineLeading(const host::font::Line& line) const;
    // Ascent and descent of the paragraph's first character (for empty lines and tables).
    double Ascent() const;
    double Descent() const;
};

// Reads paragraphs of one story, keeping the recent ones (a paragraph split over two columns is read once).
class ParagraphReader {
public:
    explicit ParagraphReader(ITextModel* model) : fModel(model) {}
    void SetModel(ITextModel* model) { fModel = model; Clear(); }
    // The paragraph holding `index`; nil outside the story.
    std::shared_ptr<ParaInfo> Get(TextIndex index);
    void Clear() { fCache.clear(); }
    // Forgets the paragraphs a change from `from` on can affect (those ending after it); earlier ones stay.
    void Invalidate(TextIndex from) {
        std::erase_if(fCache, [from](const auto& kv) { return kv.second->end > from; });
    }

private:
    std::unique_ptr<ParaInfo> Read(TextIndex start, int32 length);
    ITextModel* fModel;
    std::unordered_map<TextIndex, std::shared_ptr<ParaInfo>> fCache;
};

}  // namespace host::layout

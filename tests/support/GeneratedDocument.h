// Documents for tests drawn from a seed, so that a test can run over many documents nobody wrote by hand.
#pragma once

#include "base/CoreTypes.h"

#include <algorithm>
#include <random>
#include <string>

namespace corvane::test {

// A document drawn from a seed: a story in two-column frames over `pages` pages with paragraphs of body
// text, headings kept with what follows, quotations kept whole, footnotes, tables and local overrides (word
// spacing, tracking, leading), some quotations a little longer than a column, and a second story in a frame
// too small for it on the last page. With `textPages` above `pages`, the story holds text for that many pages
// and does not fit its frames.
class GeneratedDocument {
public:
    explicit GeneratedDocument(uint32 seed, int32 pages = 3, int32 textPages = 0)
        : fRandom(seed), fPages(pages), fTextPages(std::max(pages, textPages)) {}

    std::string Description() {
        std::string paragraphs;
        const int32 count = Between(14 * fTextPages / 3, 22 * fTextPages / 3);
        for (int32 i = 0; i < count; ++i) paragraphs += std::string(i ? ", " : "") + Paragraph(i);
        std::string note;
        for (int32 i = 0; i < 4; ++i) note += std::string(i ? ", " : "") + "\"" + Words(Between(6, 30)) + "\"";
        const std::string pages = std::to_string(fPages);
        return R"({"page": {"width": 300, "height": 260, "margins": 24}, "pages": )" + pages + R"(,
            "paragraphStyles": {"Body": {"size": 9, "leading": 11, "align": "justify", "spaceAfter": 2},
                                "Head": {"size": 11, "leading": "auto", "keepWithNext": 2, "spaceBefore": 6},
                                "Quote": {"basedOn": "Body", "leftIndent": 10, "keepLines": "all"}},
            "defaultStyle": "Body",
            "frames": [{"pages": [1, )" +
               pages + R"(], "columns": 2, "gutter": 12, "story": "s"},
                       {"page": )" +
               pages + R"(, "bounds": [30, 200, 120, 30], "story": "note"}],
            "stories": {"s": [)" +
               paragraphs + R"(], "note": [)" + note + "]}}";
    }

private:
    int32 Between(int32 low, int32 high) { return std::uniform_int_distribution<int32>(low, high)(fRandom); }
    bool Chance(int32 percent) { return Between(1, 100) <= percent; }

    std::string Words(int32 n) {
        static const char* const kWords[] = {
            "the",   "press", "river", "setting", "composing", "a",           "galley", "measure", "of",    "justified",
            "lines", "ink",   "quoin", "and",     "proofs",    "typefounder", "in",     "winter",  "paper", "leading"};
        std::string text;
        for (int32 i = 0; i < n; ++i) text += std::string(i ? " " : "") + kWords[Between(0, 19)];
        return text;
    }

    std::string Paragraph(int32 index) {
        if (index > 2 && Chance(12)) {
            std::string rows;
            for (int32 r = Between(3, 8); r > 0; --r) rows += std::string(rows.empty() ? "" : ", ") + R"(["a", "b"])";
            return R"({"table": {"rows": [)" + rows + R"(], "rowHeight": 14}})";
        }
        if (Chance(15)) return R"({"style": "Head", "text": ")" + Words(Between(2, 5)) + R"("})";
        std::string attrs;
        if (Chance(25)) attrs += R"("wordSpacing": [0.85, 1.02, 1.25])";
        if (Chance(15)) attrs += std::string(attrs.empty() ? "" : ", ") + R"("leading": 12)";
        const std::string style = Chance(12) ? "Quote" : "Body";
        std::string runs = "\"" + Words(Between(3, 20)) + " \"";
        if (Chance(30)) runs += R"(, {"text": ")" + Words(Between(1, 4)) + R"( ", "attrs": {"tracking": 0.01}})";
        if (Chance(15)) runs += R"(, {"footnote": [")" + Words(Between(4, 14)) + R"("]})";
        // Some quotations kept whole run a little longer than a column: their keep cannot be honoured as set.
        const bool longQuote = style == "Quote" && Chance(30);
        runs += ", \"" + Words(longQuote ? Between(70, 95) : Between(2, 40)) + "\"";
        return R"({"style": ")" + style + R"(", "attrs": {)" + attrs + R"(}, "runs": [)" + runs + "]}";
    }

    std::mt19937 fRandom;
    int32 fPages;
    int32 fTextPages;
};

}  // namespace corvane::test

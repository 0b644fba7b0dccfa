// Contents and index stories as a reader meets them: index topics found as whole words, and contents page
// numbers of different levels on the same tab stops.
#include "LayoutTestSupport.h"

#include "text/ITextModel.h"

namespace {

// The x (from the column's left edge) at which the character at `index` is drawn; -1 when no glyph draws it.
double GlyphX(const ITextModel* model, TextIndex index) {
    InterfacePtr<IWaxStrand> wax(LayoutUtils::QueryWaxStrand(model));
    InterfacePtr<IWaxLine> line(wax ? wax->QueryWaxLine(index) : nullptr);
    for (int32 r = 0; line && r < line->GetRunCount(); ++r) {
        InterfacePtr<IWaxRun> run(line->QueryRun(r));
        InterfacePtr<IWaxGlyphs> glyphs(run, UseDefaultIID());
        if (!glyphs || index < run->TextOrigin() || index >= run->TextOrigin() + run->GetCharCount()) continue;
        // One glyph per character in this Latin text.
        const int32 g = index - run->TextOrigin();
        if (g < glyphs->GetGlyphCount())
            return (line->GetXPosition() + run->GetXPosition() + glyphs->GetGlyphXPositions()[g]).Get();
    }
    return -1;
}

TEST_F(LayoutTest, IndexTopicsMatchWholeWordsOnly) {
    Load(R"({"page": {"width": 300, "height": 200, "margins": 20}, "pages": 5,
             "paragraphStyles": {"Body": {"size": 10, "leading": 12, "start": "page"}}, "defaultStyle": "Body",
             "frames": [{"pages": [1, 4], "story": "s"}, {"page": 5, "story": "idx"}],
             "index": {"story": "idx", "topics": ["ink", "river", "copy-fitting", "page 3"]},
             "stories": {"s": ["Think of inkwells and rivers; a shrink.", "Ink dried by the river.",
                               "The river's bend, page 3, and copy-fitting.", "Copy-fittings and pages 30 to 39."]}})");
    InterfacePtr<ITextModel> idx = Model("idx");
    EXPECT_EQ(TextModelUtils::GetUTF8(idx, 0, idx->GetPrimaryStoryThreadSpan()),
              "C\rcopy-fitting, 3\rI\rink, 2\rP\rpage 3, 3\rR\rriver, 2, 3\r");
}

// Topics that start with a mark rather than a letter, and topics that share their first word, each find their own
// pages across several columns of one story.
TEST_F(LayoutTest, IndexTopicsSharingAFirstWordOrStartingWithAMark) {
    Load(R"j({"page": {"width": 300, "height": 200, "margins": 20}, "pages": 4,
             "paragraphStyles": {"Body": {"size": 10, "leading": 12, "start": "page"}}, "defaultStyle": "Body",
             "frames": [{"pages": [1, 3], "story": "s"}, {"page": 4, "story": "idx"}],
             "index": {"story": "idx", "topics": ["(draft)", {"name": "column", "sub": ["column depth"]}]},
             "stories": {"s": ["A column (draft) here.", "The column depth.", "No (draft)s, a column depths."]}})j");
    InterfacePtr<ITextModel> idx = Model("idx");
    EXPECT_EQ(TextModelUtils::GetUTF8(idx, 0, idx->GetPrimaryStoryThreadSpan()),
              "(\r(draft), 1\rC\rcolumn, 1, 2, 3\rcolumn depth, 2\r");
}

TEST_F(LayoutTest, ContentsPageNumbersOfAllLevelsShareTabStops) {
    Load(R"({"page": {"width": 300, "height": 300, "margins": 20}, "pages": 3,
             "paragraphStyles": {"Body": {"size": 10, "leading": 12}, "Head": {"size": 14, "start": "page"},
                                 "Sub": {"size": 10}, "TOC1": {"size": 10}, "TOC2": {"size": 10, "leftIndent": 12},
                                 "TOC3": {"size": 10, "leftIndent": 12, "firstIndent": 4}},
             "defaultStyle": "Body",
             "frames": [{"pages": [1, 2], "story": "s"}, {"page": 3, "story": "toc"}],
             "contents": {"name": "Main", "story": "toc", "entries": [{"style": "Head", "entryStyle": "TOC1"},
                                                                      {"style": "Sub", "entryStyle": "TOC2"},
                                                                      {"style": "Body", "entryStyle": "TOC3"}]},
             "stories": {"s": [{"style": "Head", "text": "One"}, {"style": "Sub", "text": "Two"}, "Six",
                               {"style": "Head", "text": "Ten"}]}})");
    InterfacePtr<ITextModel> toc = Model("toc");
    ASSERT_EQ(TextModelUtils::GetUTF8(toc, 0, toc->GetPrimaryStoryThreadSpan()), "One\t1\rTwo\t1\rSix\t1\rTen\t2\r");
    std::vector<double> numbers;
    for (int32 n = 0; n < 4; ++n) numbers.push_back(GlyphX(toc, ParagraphStart(n, "toc") + 4));
    EXPECT_EQ(numbers[0], 36) << numbers[1] << " " << numbers[2] << " " << numbers[3];
    for (double x : numbers) EXPECT_DOUBLE_EQ(x, numbers[0]);
}

// A frame across the spine of facing pages has a column on each page: an entry in the second column is on the
// right-hand page, as printed, and a heading that starts a column or a page starts there.
TEST_F(LayoutTest, ContentsAndIndexGiveTheColumnsPageOfAFrameAcrossTheSpine) {
    for (const std::string start : {"column", "page"}) {
        SCOPED_TRACE(start);
        Load(R"({"page": {"width": 300, "height": 200, "margins": 20}, "pages": 3, "pagesPerSpread": 2,
                 "paragraphStyles": {"Body": {"size": 10, "leading": 12}, "Head": {"size": 12, "start": ")" +
             start + R"("}, "TOC": {"size": 10}},
                 "defaultStyle": "Body",
                 "frames": [{"page": 1, "bounds": [140, 20, 300, 100], "columns": 2, "gutter": 32, "story": "s"},
                            {"page": 3, "bounds": [20, 20, 260, 60], "story": "toc"},
                            {"page": 3, "bounds": [20, 120, 260, 60], "story": "idx"}],
                 "contents": {"name": "Main", "story": "toc", "entries": [{"style": "Head", "entryStyle": "TOC"}]},
                 "index": {"story": "idx", "topics": ["first", "second"]},
                 "stories": {"s": [{"style": "Head", "text": "Alpha"}, "The first part.",
                                   {"style": "Head", "text": "Beta"}, "The second part."]}})");
        InterfacePtr<ITextModel> toc = Model("toc"), idx = Model("idx");
        EXPECT_EQ(TextModelUtils::GetUTF8(toc, 0, toc->GetPrimaryStoryThreadSpan()), "Alpha\t1\rBeta\t2\r");
        EXPECT_EQ(TextModelUtils::GetUTF8(idx, 0, idx->GetPrimaryStoryThreadSpan()),
                  "F\rfirst, 1\rS\rsecond, 2\r");
    }
}

// Where the glyphs drawing characters [from, to) of a story's line stand, from the column's left edge (leader
// glyphs, which have no advance, left out); {-1, -1} when none is composed.
std::pair<double, double> TextSpan(const ITextModel* model, TextIndex from, TextIndex to) {
    std::pair<double, double> span{-1, -1};
    InterfacePtr<IWaxStrand> wax(LayoutUtils::QueryWaxStrand(model));
    InterfacePtr<IWaxLine> line(wax ? wax->QueryWaxLine(from) : nullptr);
    for (int32 r = 0; line && r < line->GetRunCount(); ++r) {
        InterfacePtr<IWaxRun> run(line->QueryRun(r));
        InterfacePtr<IWaxGlyphs> glyphs(run, UseDefaultIID());
        for (int32 g = 0; glyphs && g < glyphs->GetGlyphCount(); ++g) {
            const TextIndex c = run->TextOrigin() + glyphs->GetGlyphCluster(g);
            const double width = glyphs->GetGlyphWidths()[g].Get();
            if (c < from || c >= to || (width == 0 && glyphs->GetGlyphIDs()[g] != IWaxGlyphs::kNoGlyph)) continue;
            const double x = (line->GetXPosition() + run->GetXPosition() + glyphs->GetGlyphXPositions()[g]).Get();
            if (span.first < 0) span.first = x;
            span.second = x + width;
        }
    }
    return span;
}

// Tab stops of described styles place the text after their tabs, measured from the column's edge whatever the
// indents, on every line, and keep doing so in a saved and reopened document.
TEST_F(LayoutTest, DescribedTabStopsPlaceTheTextAfterTheirTabs) {
    Load(R"({"page": {"width": 300, "height": 300, "margins": 20}, "pages": 1,
             "paragraphStyles": {"Body": {"size": 10, "leading": 12},
                                 "Right": {"size": 10, "leftIndent": 12, "firstIndent": 6,
                                           "tabs": [{"position": 200, "align": "right", "leader": "."}]},
                                 "Mixed": {"size": 10, "tabs": [{"position": 150, "align": "decimal"},
                                                                {"position": 60, "align": "center"},
                                                                {"position": 20}]}},
             "defaultStyle": "Body",
             "frames": [{"page": 1, "story": "s"}],
             "stories": {"s": [{"style": "Right", "text": "Entry\t12"},
                               {"style": "Right", "text": "An entry that is long enough to wrap onto a second line of the page\t345"},
                               {"style": "Mixed", "text": "a\tb\tmid\t3.25\tz"}]}})");
    struct Check {
        int32 paragraph;
        TextIndex from, to;  // from the paragraph's start
        bool right;          // the span's right end, else its left
        double at;           // from the column's edge
    };
    const Check checks[] = {
        {0, 6, 8, true, 200},     // right stop, first line (indented 18)
        {1, 68, 71, true, 200},   // right stop, second line (indented 12)
        {2, 2, 3, false, 20},     // left stop
        {2, 4, 7, false, -60},    // centred on 60 (checked through the middle below)
        {2, 9, 10, false, 150},   // the decimal point at 150
        {2, 13, 14, false, 180},  // past the last stop: the next multiple of 36
    };
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass ? "reopened" : "described");
        InterfacePtr<ITextModel> model = Model("s");
        for (const Check& c : checks) {
            SCOPED_TRACE(::testing::Message() << "paragraph " << c.paragraph << " characters " << c.from);
            const TextIndex start = ParagraphStart(c.paragraph);
            const auto [left, right] = TextSpan(model, start + c.from, start + c.to);
            if (c.at < 0) {
                EXPECT_NEAR((left + right) / 2, -c.at, 1e-6);
            } else {
                EXPECT_NEAR(c.right ? right : left, c.at, 1e-6);
            }
        }
        // The leader's dots fill the first entry's tab.
        InterfacePtr<IWaxStrand> wax(LayoutUtils::QueryWaxStrand(model));
        InterfacePtr<IWaxLine> line(wax->QueryWaxLine(0));
        int32 dots = 0;
        for (int32 r = 0; r < line->GetRunCount(); ++r) {
            InterfacePtr<IWaxGlyphs> glyphs(InterfacePtr<IWaxRun>(line->QueryRun(r)), UseDefaultIID());
            for (int32 g = 0; g < glyphs->GetGlyphCount(); ++g)
                if (glyphs->GetGlyphCluster(g) == 5 && glyphs->GetGlyphIDs()[g] != IWaxGlyphs::kNoGlyph) ++dots;
        }
        EXPECT_GT(dots, 50);
        if (pass == 0) SaveAndReopen("tab-stops.crvn");
    }
}

}  // namespace

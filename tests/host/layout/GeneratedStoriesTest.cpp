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

}  // namespace

// The document description: what a small description builds, what it refuses, and the generated contents
// and index stories.
#include "LayoutTestSupport.h"

#include "app/IApplication.h"
#include "layout/IGeneratedStories.h"
#include "layout/IHierarchy.h"
#include "layout/ISpread.h"
#include "support/CaseName.h"
#include "text/IComposeScanner.h"
#include "text/IStyles.h"
#include "text/ITOCStyles.h"
#include "text/ITextAttr.h"

// A three-page description with two pages per spread, a frame run over pages 1 to 3, a two-level
// paragraph style chain and a character style should come out as spreads, frames, attributes and
// text that match it.
TEST_F(LayoutTest, DescriptionBuildsPagesFramesStylesAndText) {
    Load(R"({"page": {"width": 400, "height": 300, "margins": [10, 20, 30, 40]}, "pages": 3, "pagesPerSpread": 2,
             "paragraphStyles": {"Base": {"size": 9, "font": "DejaVu Sans"}, "Body": {"basedOn": "Base", "leading": 11}},
             "characterStyles": {"Strong": {"fontStyle": "Bold", "tracking": 0.02}},
             "frames": [{"pages": [1, 3], "columns": 2, "gutter": 8, "insets": 4, "story": "s"}],
             "stories": {"s": [{"style": "Body", "attrs": {"spaceBefore": 3, "size": 11},
                                "runs": ["plain ", {"text": "strong", "style": "Strong"}, " end"]}]}})");
    // The spread list sits on the document's root object, so it is reached through the root UID.
    InterfacePtr<ISpreadList> spreads(fDB, fDB->GetRootUID(), UseDefaultIID());
    ASSERT_EQ(spreads->GetSpreadCount(), 2);  // pages 1-2 and 3
    InterfacePtr<ISpread> first(fDB, spreads->GetNthSpreadUID(0), UseDefaultIID());
    EXPECT_EQ(first->GetNumPages(), 2);
    // A frame with a "pages" range [1, 3] yields one frame per page, so three UIDs are built and
    // index 1 is the frame on page 2.
    ASSERT_EQ(fBuilt.frames.size(), 3u);
    InterfacePtr<IMultiColumnTextFrame> frame(fDB, fBuilt.frames[1], UseDefaultIID());
    EXPECT_EQ(frame->GetColumnCount(), 2);
    EXPECT_EQ(frame->GetGutter(), 8);
    // A single "insets" number applies to all four sides.
    EXPECT_EQ(frame->GetInsets(), PMRect(4, 4, 4, 4));
    // The second frame stands in the margin box of the second page (x from 400).
    InterfacePtr<IHierarchy> h(frame, UseDefaultIID());
    InterfacePtr<IGeometry> g(fDB, h->GetParentUID(), UseDefaultIID());
    // Trace with margins [10, 20, 30, 40] on a 400 by 300 page: left 400 + 20 = 420, top 10, right
    // 800 - 40 = 760, bottom 300 - 30 = 270. The bounds come from the frame's hierarchy parent,
    // not from the multi-column frame itself.
    EXPECT_EQ(g->GetBounds(), PMRect(420, 10, 760, 270));
    // Index 1 means the page-2 frame is second in the story's thread of frames.
    EXPECT_EQ(frame->GetFrameIndex(), 1);

    InterfacePtr<ITextModel> model = Model();
    // The runs are joined without separators, and the paragraph ends with a carriage return. The
    // primary thread span keeps text from other story threads out of the range read.
    EXPECT_EQ(TextModelUtils::GetUTF8(model, 0, model->GetPrimaryStoryThreadSpan()), "plain strong end\r");
    InterfacePtr<IComposeScanner> scanner(model, UseDefaultIID());
    // Reads the attribute of class `cls` that is in force over the single character at `at`. `v`
    // stays -999 if GetAsReal does not set it.
    auto real = [&](TextIndex at, ClassID cls) {
        InterfacePtr<IPMUnknown> attr(scanner->QueryAttributeAt(at, at + 1, cls, IID_IUNKNOWN));
        PMReal v = -999;
        TextAttr::GetAsReal(attr, &v);
        return v.Get();
    };
    // Body inherits size 9 from Base, but the paragraph's "attrs" size 11 takes precedence.
    EXPECT_EQ(real(0, kTextAttrPointSizeBoss), 11);  // paragraph's own character attribute
    EXPECT_EQ(real(0, kTextAttrLeadingBoss), 11);    // from Body
    EXPECT_EQ(real(0, kTextAttrSpaceBeforeBoss), 3);
    // "plain " fills indices 0 to 5, so index 6 is the first letter of "strong", which carries the
    // Strong style.
    EXPECT_EQ(real(6, kTextAttrTrackingBoss), 0.02);  // from the character style
    // The character style covers only its own run, so index 0 keeps tracking 0.
    EXPECT_EQ(real(0, kTextAttrTrackingBoss), 0);
    // The paragraph style is named "Body" even though size comes from attrs and leading from Body
    // itself.
    InterfacePtr<IStyleInfo> style(fDB, TextModelUtils::GetParagraphStyleAt(model, 0), UseDefaultIID());
    EXPECT_EQ(style->GetName(), PMString("Body"));
}

// One refused description: `name` labels the case, `json` is fed to the reader, and `says` must
// appear somewhere in the error message.
struct BadDescription {
    const char* name;
    const char* json;
    const char* says;
    // gtest prints only the case name instead of dumping the struct's bytes.
    friend void PrintTo(const BadDescription& c, std::ostream* os) { *os << c.name; }
};

class BadDescriptions : public LayoutTest, public ::testing::WithParamInterface<BadDescription> {};

// The document count is taken before reading, so any document left behind by a refused read would
// show as a difference.
TEST_P(BadDescriptions, AreRefusedWithAMessageAndLeaveNoDocument) {
    InterfacePtr<IApplication> app = fSession.Application();
    const int32 documents = app->CountDocuments();
    host::desc::Built built;
    std::string message;
    // Read is called directly rather than Load, so the error code and message can be checked here
    // instead of failing the fixture.
    EXPECT_EQ(host::desc::Read(GetParam().json, &built, &message), kLayoutDescriptionError);
    // A mismatch prints the whole message to show what the reader actually said.
    EXPECT_NE(message.find(GetParam().says), std::string::npos) << message;
    EXPECT_EQ(app->CountDocuments(), documents);
    // On refusal the output slot gets no document handle.
    EXPECT_FALSE(built.document.IsValid());
}

// Limit cases with worked numbers. Margins of 60 on each side of a 100-point page leave 100 - 120
// < 0. Columns: 1600 pages × 64 columns = 102400, which exceeds 100000. Frames: the first two
// entries make 14000 frames, and the third brings the total to 21000, which exceeds 20000, so
// frames[2] is named.
INSTANTIATE_TEST_SUITE_P(
    Layout, BadDescriptions,
    ::testing::Values(
        BadDescription{"broken_json", R"({"page": )", "no valid JSON"},
        BadDescription{"unknown_key", R"({"pagez": 1})", "unknown key \"pagez\""},
        BadDescription{"negative_page_width", R"({"page": {"width": -5}})", "page"},
        BadDescription{"margins_leave_no_room", R"({"page": {"width": 100, "height": 100, "margins": 60}})", "no room"},
        BadDescription{"missing_paragraph_style", R"({"stories": {"s": [{"style": "Missing", "text": "x"}]}})",
                       "no paragraph style named \"Missing\""},
        BadDescription{"point_size_out_of_range", R"({"stories": {"s": [{"text": "x", "attrs": {"size": 0}}]}})",
                       "stories.s[0].attrs.size"},
        BadDescription{"unknown_attribute", R"({"stories": {"s": [{"text": "x", "attrs": {"sise": 10}}]}})",
                       "unknown attribute"},
        BadDescription{"word_spacing_out_of_order",
                       R"({"stories": {"s": [{"text": "x", "attrs": {"wordSpacing": [1.2, 1, 1.3]}}]}})",
                       "minimum <= desired"},
        BadDescription{"unknown_alignment", R"({"stories": {"s": [{"text": "x", "attrs": {"align": "middle"}}]}})",
                       "\"middle\" is not one of"},
        BadDescription{"frame_of_a_missing_story", R"({"frames": [{"story": "nope"}]})", "no story named \"nope\""},
        BadDescription{"frame_on_a_missing_page", R"({"frames": [{"page": 2}]})", "frames[0].page"},
        BadDescription{"too_many_columns", R"({"frames": [{"bounds": [0, 0, 100, 100], "columns": 90}]})", "columns"},
        BadDescription{"columns_past_the_document_limit",
                       R"({"pages": 1600, "frames": [{"pages": [1, 1600], "columns": 64, "gutter": 0}]})",
                       "at most 100000 text columns"},
        BadDescription{
            "frames_past_the_document_limit",
            R"({"pages": 7000, "frames": [{"pages": [1, 7000]}, {"pages": [1, 7000]}, {"pages": [1, 7000]}]})",
            "frames[2]: a document holds at most 20000 frames"},
        BadDescription{"styles_based_on_each_other",
                       R"({"paragraphStyles": {"A": {"basedOn": "B"}, "B": {"basedOn": "A"}}})", "comes back to it"},
        BadDescription{"table_without_rows", R"({"stories": {"s": [{"table": {"rows": []}}]}})", "rows"},
        BadDescription{"table_in_a_footnote",
                       R"({"stories": {"s": [{"runs": [{"footnote": [{"table": {"rows": [["a"]]}}]}]}]}})",
                       "only allowed"},
        BadDescription{"negative_repeat", R"({"stories": {"s": [{"text": "x", "repeat": -1}]}})", "repeat"},
        BadDescription{"inline_without_height", R"({"stories": {"s": [{"runs": [{"inline": {"width": 10}}]}]}})",
                       "a width and a height"},
        BadDescription{"inline_without_area",
                       R"({"stories": {"s": [{"runs": [{"inline": {"width": 0, "height": 5}}]}]}})", "from 1 to 8640"},
        BadDescription{"inline_of_a_missing_story",
                       R"({"stories": {"s": [{"runs": [{"inline": {"width": 9, "height": 9, "story": "nope"}}]}]}})",
                       "s[0].runs[0].inline.story: no story named \"nope\""},
        BadDescription{"inline_showing_its_own_story",
                       R"({"stories": {"s": [{"runs": [{"inline": {"width": 9, "height": 9, "story": "s"}}]}]}})",
                       "cannot show the story it sits in"},
        BadDescription{
            "inline_in_a_footnote",
            R"({"stories": {"s": [{"runs": [{"footnote": [{"runs": [{"inline": {"width": 9, "height": 9}}]}]}]}]}})",
            "only allowed"}),
    CaseName());

// Checks that the contents and index stories are filled with text drawn from the body story,
// including page numbers.
TEST_F(LayoutTest, ContentsAndIndexAreGeneratedWithPageNumbers) {
    // Head has "start": "page", so Apples, Pears and Plums open pages 1, 2 and 3. The toc and idx
    // stories sit in frames on page 4.
    Load(R"({"page": {"width": 300, "height": 200, "margins": 20}, "pages": 4,
             "paragraphStyles": {"Body": {"size": 10, "leading": 12}, "Head": {"size": 14, "start": "page"},
                                 "TOC": {"size": 10}, "Letter": {"size": 12}, "Topic": {"size": 9}, "Sub": {"size": 9, "leftIndent": 10}},
             "indexOptions": {"sectionHeading": "Letter", "levels": ["Topic", "Sub"]},
             "defaultStyle": "Body",
             "frames": [{"pages": [1, 3], "story": "s"}, {"page": 4, "bounds": [20, 20, 260, 70], "story": "toc"},
                        {"page": 4, "bounds": [20, 100, 260, 80], "story": "idx"}],
             "contents": {"name": "Main", "title": "Contents", "story": "toc", "entries": [{"style": "Head", "entryStyle": "TOC"}]},
             "index": {"story": "idx", "topics": [{"name": "pears", "sub": ["ripe"]}, "apples"]},
             "stories": {"s": [{"style": "Head", "text": "Apples"}, "About apples.",
                               {"style": "Head", "text": "Pears"}, "Ripe pears.", {"style": "Head", "text": "Plums"}]}})");
    InterfacePtr<ITextModel> toc = Model("toc");
    // The title paragraph comes first, then one entry per Head paragraph, each a tab followed by
    // the page that paragraph opens.
    EXPECT_EQ(TextModelUtils::GetUTF8(toc, 0, toc->GetPrimaryStoryThreadSpan()),
              "Contents\rApples\t1\rPears\t2\rPlums\t3\r");
    // Paragraph 1 is the first entry, right after the title, and takes the entryStyle "TOC" rather
    // than the Head style it was collected from.
    InterfacePtr<IStyleInfo> entry(fDB, TextModelUtils::GetParagraphStyleAt(toc, ParagraphStart(1, "toc")),
                                   UseDefaultIID());
    EXPECT_EQ(entry->GetName(), PMString("TOC"));
    InterfacePtr<ITextModel> idx = Model("idx");
    // Entries are sorted, so apples comes before pears although the topics list pears first. Each
    // letter heading ("A", "P") opens its group, and "ripe" follows as the sub-topic of pears.
    EXPECT_EQ(TextModelUtils::GetUTF8(idx, 0, idx->GetPrimaryStoryThreadSpan()),
              "A\rapples, 1\rP\rpears, 2\rripe, 2\r");

    // The contents style lists the story it generated; a placed story is not passed over.
    InterfacePtr<IPMUnknown> workspace(StyleUtils::QueryWorkspace(fDB));
    // TOC styles live in the style workspace, not on the document root.
    InterfacePtr<ITOCStyleList> styles(workspace, UseDefaultIID());
    InterfacePtr<IGeneratedStoryList> generated(fDB, styles->GetNthTOCStyle(0), UseDefaultIID());
    // Exactly one story was generated from the "Main" contents style.
    ASSERT_EQ(generated->GetEntryCount(), 1);
    InterfacePtr<IGeneratedEntry> e(fDB, generated->GetNthEntryUID(0), UseDefaultIID());
    EXPECT_EQ(e->GetStoryUID(), fBuilt.Story("toc"));
    InterfacePtr<IStoryGenerationState> state(toc, UseDefaultIID());
    // The toc story sits in a frame on page 4, so it is not marked as passed over for being
    // unplaced.
    EXPECT_FALSE(state->IsPassedOver(IStoryGenerationState::kNotPlaced));
}

// Anchored objects in text: an inline frame is a character as wide as the frame that lifts its line to the
// frame's height; the object holds its frame in the hierarchy, goes in through a command, and survives undo,
// abort and saving.
#include "LayoutTestSupport.h"

#include "layout/IAnchoredObject.h"
#include "layout/IHierarchy.h"
#include "support/CaseName.h"
#include "text/IStrand.h"

#include <cmath>

namespace {

// A 61 pt column of Liberation Mono 10 pt (6 pt a character, lines 12 pt apart). The first paragraph is
// "aaaa " (0-4), the inline object (5), " cc" (6-8).
std::string InlineFixture(const std::string& inlineObject, const std::string& more = "") {
    return R"({"page": {"width": 101, "height": 300, "margins": 20},
               "paragraphStyles": {"Mono": {"font": "Liberation Mono", "size": 10, "leading": 12}}, "defaultStyle": "Mono",
               "frames": [{"story": "s"}],
               "stories": {"s": [{"runs": ["aaaa ", {"inline": )" +
           inlineObject + R"(}, " cc"]}, "dd ee")" + more + "]}}";
}

constexpr TextIndex kObjectAt = 5;

}  // namespace

class AnchoredObjects : public LayoutTest {
public:
    UID AnchoredAt(TextIndex at, const std::string& story = "s") const {
        InterfacePtr<IOwnedItemStrand> owned(
            static_cast<IOwnedItemStrand*>(Model(story)->QueryStrand(kOwnedItemStrandBoss, IID_IOWNEDITEMSTRAND)));
        return owned->GetOwnedUID(at, kAnchoredObjectBoss);
    }
    // The frame (spline) the anchored object holds.
    UID FrameOf(UID anchored) const {
        InterfacePtr<IHierarchy> h(fDB, anchored, UseDefaultIID());
        return h && h->GetChildCount() == 1 ? h->GetChildUID(0) : kInvalidUID;
    }
    // The index of the line that holds `at`.
    int32 LineOf(TextIndex at) const {
        const auto lines = Lines();
        for (size_t i = 0; i < lines.size(); ++i)
            if (at >= lines[i].start && at < lines[i].start + lines[i].span) return static_cast<int32>(i);
        return -1;
    }
};

struct WidthCase {
    const char* name;
    const char* object;
    bool custom;  // placed by its owner: takes no room
    int32 line;   // the line the object is on
    TextIndex nextLineStart;
    friend void PrintTo(const WidthCase& c, std::ostream* os) { *os << c.name; }
};

class InlineWidths : public AnchoredObjects, public ::testing::WithParamInterface<WidthCase> {};

// "aaaa " takes 30 of the column's 61 pt.
TEST_P(InlineWidths, AnObjectWiderThanTheRestOfTheLineMovesToTheNextLine) {
    const WidthCase& c = GetParam();
    Load(InlineFixture(c.object));
    if (c.custom) {
        InterfacePtr<IAnchoredObjectData> data(fDB, AnchoredAt(kObjectAt), UseDefaultIID());
        ASSERT_TRUE(data);
        data->SetPosition(IAnchoredObjectData::kCustom);
    }
    EXPECT_EQ(LineOf(kObjectAt), c.line);
    EXPECT_EQ(Lines().at(1).start, c.nextLineStart);
}

INSTANTIATE_TEST_SUITE_P(
    Layout, InlineWidths,
    ::testing::Values(WidthCase{"fits", R"({"width": 12, "height": 8})", false, 0, 10},
                      WidthCase{"wider_than_the_rest", R"({"width": 40, "height": 8})", false, 1, 5},
                      WidthCase{"wider_than_the_column", R"({"width": 90, "height": 8})", false, 1, 5},
                      WidthCase{"custom_takes_no_room", R"({"width": 90, "height": 8})", true, 0, 10}),
    CaseName());

// A taller object lifts its line's ascent to its height and moves the line down below the line before; a
// lower one changes nothing.
TEST_F(AnchoredObjects, ATallerObjectPushesTheBaselineDown) {
    Load(InlineFixture(R"({"width": 6, "height": 5})",
                       R"(, {"runs": ["ff ", {"inline": {"width": 6, "height": 30}}]})"));
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    InterfacePtr<IWaxStrand> wax(LayoutUtils::QueryWaxStrand(Model()));
    InterfacePtr<IWaxLine> first(wax->QueryWaxLine(0)), second(wax->QueryWaxLine(lines[1].start)),
        third(wax->QueryWaxLine(lines[2].start));
    // The low object: the first line sits its text ascent below the column top, the second 12 pt below.
    EXPECT_LT(first->GetAscent(), 10);
    EXPECT_NEAR(lines[1].y - lines[0].y, 12, 1e-9);
    // The tall one: its line's ascent is 30 and its top lies on the bottom of the line before.
    EXPECT_NEAR(third->GetAscent(), 30, 1e-9);
    EXPECT_NEAR(lines[2].y, lines[1].y + second->GetDescent() + 30, 1e-9);
    // At the top of a column the tall object sets the first baseline.
    Load(InlineFixture(R"({"width": 6, "height": 30})"));
    InterfacePtr<IParcel> column(LayoutUtils::QueryParcelContaining(Model(), 0));
    EXPECT_NEAR(Lines().at(0).y, column->GetBounds().Top() + 30, 1e-9);
}

// From the anchored object the hierarchy leads to its frame: a graphic frame, or a text frame showing a story
// of its own, composed in that frame.
TEST_F(AnchoredObjects, HierarchyLeadsFromTheObjectToItsFrame) {
    Load(InlineFixture(
        R"({"width": 30, "height": 20})",
        R"(, {"runs": [{"inline": {"width": 50, "height": 40, "story": "caption"}}]}], "caption": ["A caption")"));
    Utils<IPageItemTypeUtils> types;
    const UID graphic = AnchoredAt(kObjectAt);
    const UID text = AnchoredAt(ParagraphStart(2));
    ASSERT_TRUE(graphic.IsValid() && text.IsValid());
    for (UID anchored : {graphic, text}) {
        EXPECT_EQ(fDB->GetClass(anchored), kAnchoredObjectBoss);
        const UID frame = FrameOf(anchored);
        EXPECT_EQ(fDB->GetClass(frame), kSplineItemBoss);
        InterfacePtr<IHierarchy> fh(fDB, frame, UseDefaultIID());
        EXPECT_EQ(fh->GetParentUID(), anchored);
        EXPECT_FALSE(fh->GetSpreadUID().IsValid()) << "an inline frame lies on no spread";
    }
    EXPECT_EQ(types->GetPageItemType(UIDRef(fDB, FrameOf(graphic))), IPageItemTypeUtils::kGraphicFrame);
    ASSERT_EQ(types->GetPageItemType(UIDRef(fDB, FrameOf(text))), IPageItemTypeUtils::kTextFrame);
    InterfacePtr<IHierarchy> spline(fDB, FrameOf(text), UseDefaultIID());
    InterfacePtr<IMultiColumnTextFrame> mc(fDB, spline->GetChildUID(0), UseDefaultIID());
    ASSERT_TRUE(mc);
    EXPECT_EQ(mc->GetTextModelUID(), fBuilt.Story("caption"));
    EXPECT_EQ(mc->TextSpan(), Model("caption")->GetPrimaryStoryThreadSpan()) << "the caption fits its frame";
    EXPECT_EQ(Lines("caption").size(), 2u) << "\"A caption\" in a 50 pt column";
}

// A story shown in several inline frames runs through them in the order a reader meets them: it starts in the frame
// of the first object of the text that holds them and goes on in the next ones (the reader makes the objects from
// the end of that text backwards).
TEST_F(AnchoredObjects, AStoryInSeveralInlineFramesStartsInTheFirst) {
    const std::string frame = R"({"inline": {"width": 60, "height": 26, "story": "caption"}})";
    Load(InlineFixture(R"({"width": 30, "height": 20})", ", {\"runs\": [" + frame + ", \" b \", " + frame + ", \" c \", " +
                                                             frame + R"(]}], "caption": ["one two three four five six seven eight nine ten")"));
    const TextIndex paragraph = ParagraphStart(2);
    std::vector<TextIndex> starts;
    for (const TextIndex at : {paragraph, paragraph + 4, paragraph + 8}) {
        const UID anchored = AnchoredAt(at);
        ASSERT_TRUE(anchored.IsValid()) << at;
        InterfacePtr<IHierarchy> spline(fDB, FrameOf(anchored), UseDefaultIID());
        InterfacePtr<IMultiColumnTextFrame> mc(fDB, spline->GetChildUID(0), UseDefaultIID());
        ASSERT_TRUE(mc);
        starts.push_back(mc->TextStart());
    }
    EXPECT_EQ(starts.front(), 0) << "the first frame holds the story's start";
    EXPECT_TRUE(std::is_sorted(starts.begin(), starts.end()));
    EXPECT_LT(starts.front(), starts.back());
}

// Inserting an object through the command: one undo step; undo, redo and abort give back the layout and the
// object; a saved document opens with the object, its frame and the same composition.
TEST_F(AnchoredObjects, InsertedThroughACommandSurvivesUndoAbortAndSaving) {
    Load(InlineFixture(R"({"width": 6, "height": 5})", R"(], "caption": ["A caption")"));
    InterfacePtr<ITextModel> model = Model();
    const auto before = Lines();
    const UIDRef story(fDB, fBuilt.Story("s"));
    const int32 depth = CmdUtils::GetUndoDepth();
    UID anchored;
    ASSERT_EQ(LayoutCmdUtils::InsertAnchoredObject(story, 2, 52, 24, kInvalidUID, &anchored), kSuccess);
    EXPECT_EQ(CmdUtils::GetUndoDepth(), depth + 1);
    EXPECT_EQ(AnchoredAt(2), anchored);
    const auto with = Lines();
    EXPECT_EQ(LineOf(2), 1) << "52 pt do not fit after \"aa\"";
    ASSERT_EQ(CmdUtils::Undo(), kSuccess);
    EXPECT_EQ(Lines(), before);
    EXPECT_FALSE(fDB->IsValidUID(anchored));
    ASSERT_EQ(CmdUtils::Redo(), kSuccess);
    EXPECT_EQ(Lines(), with);
    EXPECT_TRUE(FrameOf(anchored).IsValid());

    // An abort takes away objects made and inserted inside the sequence, text frames threaded into stories too.
    ICommandSequence* seq = CmdUtils::BeginAbortableCmdSeq();
    UID second;
    ASSERT_EQ(LayoutCmdUtils::InsertAnchoredObject(story, 0, 50, 40, fBuilt.Story("caption"), &second), kSuccess);
    EXPECT_NE(Lines(), with);
    EXPECT_EQ(Lines("caption").size(), 2u);
    CmdUtils::AbortCommandSequence(seq);
    EXPECT_EQ(Lines(), with);
    EXPECT_FALSE(fDB->IsValidUID(second));
    EXPECT_FALSE(Model("caption")->GetFrameListUID().IsValid());
    EXPECT_TRUE(Lines("caption").empty());

    SaveAndReopen("anchored-roundtrip.crvn");
    EXPECT_EQ(AnchoredAt(2), anchored);
    InterfacePtr<IGeometry> frame(fDB, FrameOf(anchored), UseDefaultIID());
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->GetBounds(), PMRect(0, 0, 52, 24));
    EXPECT_EQ(NumberedParcels(Lines()), NumberedParcels(with));
}

// Bad requests are refused and change nothing: no object, no text, no undo step.
TEST_F(AnchoredObjects, BadInsertionsChangeNothing) {
    Load(InlineFixture(R"({"width": 6, "height": 5})"));
    const UIDRef story(fDB, fBuilt.Story("s"));
    const auto before = Lines();
    const int32 depth = CmdUtils::GetUndoDepth();
    const size_t objects = fDB->GetAllUIDs().size();
    struct Case {
        const char* name;
        TextIndex at;
        double width, height;
        UID frameStory;
    };
    for (const Case& c :
         {Case{"past_the_end", 999, 10, 10, kInvalidUID}, Case{"before_the_start", -1, 10, 10, kInvalidUID},
          Case{"no_width", 2, 0, 10, kInvalidUID}, Case{"not_finite", 2, 10, std::nan(""), kInvalidUID},
          Case{"showing_its_own_story", 2, 10, 10, story.GetUID()}}) {
        UID anchored = UID(1);
        EXPECT_NE(LayoutCmdUtils::InsertAnchoredObject(story, c.at, c.width, c.height, c.frameStory, &anchored),
                  kSuccess)
            << c.name;
        EXPECT_FALSE(anchored.IsValid()) << c.name;
    }
    EXPECT_EQ(CmdUtils::GetUndoDepth(), depth);
    EXPECT_EQ(fDB->GetAllUIDs().size(), objects);
    EXPECT_EQ(Lines(), before);
}

// Resizing an inline frame recomposes the paragraph holding it; undo gives the old lines back.
TEST_F(AnchoredObjects, ResizingTheFrameRecomposes) {
    Load(InlineFixture(R"({"width": 12, "height": 8})"));
    const auto before = Lines();
    ASSERT_EQ(LineOf(kObjectAt), 0);
    const UID frame = FrameOf(AnchoredAt(kObjectAt));
    ASSERT_EQ(LayoutCmdUtils::SetBounds(UIDRef(fDB, frame), PMRect(0, 0, 40, 8)), kSuccess);
    EXPECT_EQ(LineOf(kObjectAt), 1);
    ASSERT_EQ(CmdUtils::Undo(), kSuccess);
    EXPECT_EQ(Lines(), before);
}

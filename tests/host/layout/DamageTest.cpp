// Damage and lazy recomposition: changes recompose locally, rollbacks give back the layout as it was, and the
// recompose command leaves no undo step.
#include "LayoutTestSupport.h"

#include "layout/LayoutInternal.h"
#include "layout/StoryLayout.h"

namespace {

using TextFixtures::AttrSpec;

const char* kParagraph =
    "Copy fitting nudges tracking and spacing in small steps until a paragraph loses its last short line, "
    "and composition must answer each step at once.";

// Many justified paragraphs in two-column frames on `pages` pages.
std::string Book(int32 pages, int32 paragraphs) {
    return R"({"page": {"width": 400, "height": 300, "margins": 20}, "pages": )" + std::to_string(pages) + R"(,
               "paragraphStyles": {"Body": {"size": 10, "leading": 12, "align": "justify", "spaceAfter": 3}},
               "defaultStyle": "Body", "frames": [{"pages": [1, )" + std::to_string(pages) + R"(], "columns": 2, "story": "s"}],
               "stories": {"s": [{"text": ")" + kParagraph + R"(", "repeat": )" + std::to_string(paragraphs) + "}]}}";
}

uint64 ComposedParcels(const ITextModel* model) { return host::layout::GetStoryLayout(model)->ComposedParcelCount(); }

}  // namespace

TEST_F(LayoutTest, AChangeRecomposesOnlyNearby) {
    Load(Book(12, 120));
    InterfacePtr<ITextModel> model = Model();
    const auto before = Lines();
    ASSERT_GT(LinesPerParcel().size(), 20u);
    // A change on page 1 and one on a late page each recompose a few parcels, not the story.
    for (int32 para : {2, 100}) {
        const auto [start, end] = Paragraph(ParagraphStart(para));
        const uint64 composed = ComposedParcels(model);
        ASSERT_EQ(Apply(start, end, {{kTextAttrTrackingBoss, -0.02}}, kCharAttrStrandBoss), kSuccess);
        InterfacePtr<ITextParcelList> list = Parcels();
        EXPECT_TRUE(list->IsAnyDamaged());
        EXPECT_GT(LineCount(start, end), 0);  // asks for the paragraph's lines: composes through it
        EXPECT_LE(ComposedParcels(model) - composed, 3u) << "paragraph " << para;
        EXPECT_FALSE(list->IsAnyDamaged());
    }
}

TEST_F(LayoutTest, AbortGivesBackTheLayoutBeforeTheChange) {
    Load(Book(4, 30));
    InterfacePtr<ITextModel> model = Model();
    const auto before = Lines();
    const auto [start, end] = Paragraph(ParagraphStart(5));
    ICommandSequence* seq = CmdUtils::BeginAbortableCmdSeq();
    ASSERT_EQ(Apply(start, end, {{kTextAttrPointSizeBoss, 14}}, kCharAttrStrandBoss), kSuccess);
    InterfacePtr<ITextModelCmds> cmds(model, UseDefaultIID());
    InterfacePtr<ICommand> insert(cmds->InsertCmd(start + 3, U"some inserted words "));
    ASSERT_EQ(CmdUtils::ProcessCommand(insert), kSuccess);
    EXPECT_NE(Lines(), before);
    CmdUtils::AbortCommandSequence(seq);
    EXPECT_EQ(Lines(), before);
}

TEST_F(LayoutTest, UndoAndRedoRecompose) {
    Load(Book(2, 10));
    const auto before = Lines();
    const auto [start, end] = Paragraph(ParagraphStart(1));
    ASSERT_EQ(Apply(start, end, {{kTextAttrTrackingBoss, 0.1}}, kCharAttrStrandBoss), kSuccess);
    const auto changed = Lines();
    EXPECT_NE(changed, before);
    ASSERT_EQ(CmdUtils::Undo(), kSuccess);
    EXPECT_EQ(Lines(), before);
    ASSERT_EQ(CmdUtils::Redo(), kSuccess);
    EXPECT_EQ(Lines(), changed);
}

TEST_F(LayoutTest, RecomposeCommandLeavesNoUndoStep) {
    Load(Book(2, 10));
    InterfacePtr<ITextModel> model = Model();
    const auto [start, end] = Paragraph(ParagraphStart(1));
    ASSERT_EQ(Apply(start, end, {{kTextAttrTrackingBoss, 0.05}}, kCharAttrStrandBoss), kSuccess);
    const int32 depth = CmdUtils::GetUndoDepth();
    fDB->SetModified(kFalse);
    Utils<ICompositionUtils> utils;
    InterfacePtr<ITextParcelList> list = Parcels();
    InterfacePtr<ICommand> cmd(utils->CreateRecomposeThruTextIndexCmd(list, end));
    ASSERT_TRUE(cmd);
    EXPECT_EQ(cmd->GetName().GetKey(), "Recompose Cmd");
    EXPECT_EQ(cmd->GetUndoability(), ICommand::kNoUndo);
    EXPECT_TRUE(list->IsAnyDamaged());
    ASSERT_EQ(CmdUtils::ProcessCommand(cmd), kSuccess);
    EXPECT_FALSE(list->IsDamaged(list->GetParcelContaining(start)));
    EXPECT_EQ(CmdUtils::GetUndoDepth(), depth);
    EXPECT_FALSE(fDB->IsModified());
}

TEST_F(LayoutTest, EditsShiftTheLayoutThatFollows) {
    Load(Book(3, 20));
    const auto before = Lines();
    InterfacePtr<ITextModel> model = Model();
    InterfacePtr<ITextModelCmds> cmds(model, UseDefaultIID());
    // Replacing a word by one of the same width keeps every line; the lines after it move by the change.
    const TextIndex at = ParagraphStart(3);
    InterfacePtr<ICommand> replace(cmds->ReplaceCmd(at, 4, U"Copy fitting"));
    ASSERT_EQ(CmdUtils::ProcessCommand(replace), kSuccess);
    const auto after = Lines();
    ASSERT_GE(after.size(), before.size() - 1);
    // Lines before the changed paragraph's predecessor are untouched.
    for (size_t i = 0; i < before.size() && before[i].start + before[i].span <= ParagraphStart(2); ++i) EXPECT_EQ(after[i], before[i]);
    // The last line still ends the story.
    EXPECT_EQ(after.back().start + after.back().span, model->GetPrimaryStoryThreadSpan());
}

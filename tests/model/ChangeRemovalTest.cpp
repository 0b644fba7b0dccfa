// Removing tracked changes through the facade: rule-fix changes together with copy-fit changes, copy-fit
// changes alone, an insertion point standing for its paragraph, automatic leading coming back, and the
// overrides and bounds the text had given back exactly.
#include "TextLayerTestSupport.h"

#include "model/interfaces/ICorvaneFacade.h"
#include "model/interfaces/IPellixPrivateUtils.h"

#include "db/IDocument.h"
#include "layout/IHierarchy.h"
#include "layout/ITableModel.h"
#include "objmodel/IDataBase.h"
#include "objmodel/ObjectModel.h"
#include "objmodel/Utils.h"
#include "support/TestObjects.h"
#include "text/IStoryList.h"
#include "text/IStrand.h"
#include "text/IStyles.h"
#include "text/ITextCommands.h"

namespace {

using namespace corvane::test;

// Paragraph 0 [0, 21) with auto leading (10 pt, factor 1.2: 12 pt); paragraph 1 [21, 34).
const char* kStory = R"({"page": {"width": 300, "height": 300, "margins": 20},
    "paragraphStyles": {"Body": {"size": 10}}, "defaultStyle": "Body", "frames": [{"story": "s"}],
    "stories": {"s": ["Some words to space.", "Second para."]}})";

class ChangeRemoval : public TextLayerTest {
protected:
    void SetUp() override {
        Load(kStory);
        ASSERT_TRUE(fFacade);
        // A rule fix and a copy-fit change on the first paragraph, a rule fix on the second.
        ASSERT_EQ(ApplyTracked({Change(kTextAttrTrackingBoss, kCharAttrStrandBoss, 0.02)}, kCharAttrStrandBoss, 0, 20,
                               kCopyfit),
                  kSuccess);
        ASSERT_EQ(ApplyTracked({Change(kTextAttrPointSizeBoss, kCharAttrStrandBoss, 9.5)}, kCharAttrStrandBoss, 0, 20),
                  kSuccess);
        ASSERT_EQ(ApplyTracked({Change(kTextAttrSpaceBeforeBoss, kParaAttrStrandBoss, 3)}, kParaAttrStrandBoss, 21, 34),
                  kSuccess);
    }
    ErrorCode Remove(TextIndex start, TextIndex end, Type type) {
        return fFacade->RemovePellixChanges(Host::TextRange(Model(), RangeData(start, end)), type);
    }

    Utils<ICorvaneFacade> fFacade;
};

TEST_F(ChangeRemoval, RuleFixRemovalTakesCopyfitChangesWithIt) {
    ASSERT_EQ(Remove(0, 34, kRuleFix), kSuccess);
    EXPECT_EQ(Value(3, kTextAttrPointSizeBoss), 10);
    EXPECT_EQ(Value(3, kTextAttrTrackingBoss), 0);
    EXPECT_EQ(Value(25, kTextAttrSpaceBeforeBoss), 0);
    EXPECT_TRUE(Tracked(3, kCharAttrStrandBoss, kRuleFix).empty());
    EXPECT_TRUE(Tracked(3, kCharAttrStrandBoss, kCopyfit).empty());
    EXPECT_TRUE(Tracked(25, kParaAttrStrandBoss, kRuleFix).empty());
}

TEST_F(ChangeRemoval, CopyfitRemovalLeavesRuleFixes) {
    ASSERT_EQ(Remove(0, 34, kCopyfit), kSuccess);
    EXPECT_EQ(Value(3, kTextAttrTrackingBoss), 0);
    EXPECT_EQ(Value(3, kTextAttrPointSizeBoss), 9.5);
    EXPECT_TRUE(SameEntries(Tracked(3, kCharAttrStrandBoss, kRuleFix), {{kTextAttrPointSizeBoss.Get(), -0.5}}));
    EXPECT_TRUE(Tracked(3, kCharAttrStrandBoss, kCopyfit).empty());
}

TEST_F(ChangeRemoval, InsertionPointStandsForItsParagraph) {
    ASSERT_EQ(Remove(25, 25, kRuleFix), kSuccess);
    EXPECT_EQ(Value(25, kTextAttrSpaceBeforeBoss), 0);
    EXPECT_EQ(Value(3, kTextAttrPointSizeBoss), 9.5);  // the other paragraph keeps its changes
}

TEST_F(ChangeRemoval, AutomaticLeadingComesBack) {
    ASSERT_EQ(ApplyTracked({Change(kTextAttrLeadingBoss, kCharAttrStrandBoss, 13)}, kCharAttrStrandBoss, 0, 20),
              kSuccess);
    ASSERT_EQ(Value(3, kTextAttrLeadingBoss), 13);
    ASSERT_EQ(Remove(0, 20, kRuleFix), kSuccess);
    EXPECT_EQ(Value(3, kTextAttrLeadingBoss), -1);
    EXPECT_TRUE(Tracked(3, kCharAttrStrandBoss, kRuleFix).empty());
}

TEST_F(ChangeRemoval, TrackerOfARangePrefersTheCharacterRun) {
    IPellixChangesTracker* tracker = fFacade->GetPellixChangesTracker(Host::TextRange(Model(), RangeData(2, 4)));
    ASSERT_TRUE(tracker);
    EXPECT_FALSE(tracker->IsEmpty(kCopyfit));
    tracker = fFacade->GetPellixChangesTracker(Host::TextRange(Model(), RangeData(22, 22)));
    ASSERT_TRUE(tracker);
    EXPECT_EQ(tracker->GetAttributeChange(kTextAttrSpaceBeforeBoss, kRuleFix), 3);
    EXPECT_EQ(fFacade->GetPellixChangesTracker(Host::TextRange()), nullptr);
}

TEST_F(ChangeRemoval, WithoutTextNothingIsRemoved) {
    EXPECT_EQ(fFacade->RemovePellixChanges(Host::TextRange(), kRuleFix), kFailure);
    EXPECT_EQ(Value(3, kTextAttrPointSizeBoss), 9.5);
}

}  // namespace

namespace {

class DocumentChangeRemoval : public ChangeRemoval {
protected:
    InterfacePtr<IDocument> Document() const { return InterfacePtr<IDocument>(fBuilt.document, UseDefaultIID()); }
    Utils<IPellixPrivateUtils> fUtils;
};

// The document-wide removal takes rule-fix changes only, in one undo step.
TEST_F(DocumentChangeRemoval, LeavesCopyfitChangesAndIsOneStep) {
    ASSERT_EQ(fUtils->RemovePellixChangesFromDoc(Document()), kSuccess);
    EXPECT_EQ(Value(3, kTextAttrPointSizeBoss), 10);
    EXPECT_EQ(Value(25, kTextAttrSpaceBeforeBoss), 0);
    EXPECT_EQ(Value(3, kTextAttrTrackingBoss), 0.02);
    EXPECT_TRUE(SameEntries(Tracked(3, kCharAttrStrandBoss, kCopyfit), {{kTextAttrTrackingBoss.Get(), 0.02}}));
    EXPECT_EQ(CmdUtils::GetUndoName().GetKey(), "0xBA400kRemoveAllPellixChangesSequenceKey");
    ASSERT_EQ(CmdUtils::Undo(), kSuccess);
    EXPECT_EQ(Value(3, kTextAttrPointSizeBoss), 9.5);
    EXPECT_EQ(Value(25, kTextAttrSpaceBeforeBoss), 3);
}

// A story that cannot be had fails the removal, and the other stories are handled all the same.
TEST_F(DocumentChangeRemoval, AFailingStoryIsReportedAndTheOthersAreHandled) {
    InterfacePtr<IStoryList> stories(fDB, fDB->GetRootUID(), UseDefaultIID());
    ASSERT_TRUE(stories);
    const UID story = stories->GetNthUserAccessibleStoryUID(0);
    ASSERT_EQ(TestObjects::RunCommand(UIDRef(fDB, fDB->GetRootUID()),
                                      [&](const UIDList&) {
                                          stories->RemoveStory(story);
                                          stories->AppendStory(UID(999999));
                                          stories->AppendStory(story);
                                      }),
              kSuccess);
    EXPECT_EQ(fUtils->RemovePellixChangesFromDoc(Document()), kFailure);
    EXPECT_EQ(Value(3, kTextAttrPointSizeBoss), 10);
    EXPECT_EQ(fUtils->RemovePellixChangesFromDoc(nullptr), kFailure);
}

// Paragraph 0 [0, 7), the table's anchor paragraph [7, 9), paragraph 2 "After."; a frame of 100 pt.
const char* kLayoutStory = R"({"page": {"width": 300, "height": 300, "margins": 20},
    "frames": [{"bounds": [20, 20, 260, 100], "story": "s"}],
    "stories": {"s": ["Before.", {"table": {"rows": [["a"], ["b"], ["c"], ["d"]]}}, "After."]}})";

// Changes of layout made for the text (the first two rows of the table kept, the frame 30 pt taller) are
// set back when the changes are removed, and come back when the removal is rolled back or undone.
class LayoutChangeRemoval : public ChangeRemoval {
protected:
    void SetUp() override {
        Load(kLayoutStory);
        fAnchor = Paragraph(0).second;
        fTable = TableAnchoredAt(fAnchor);
        InterfacePtr<IHierarchy> column(fDB, fBuilt.frames[0], UseDefaultIID());
        fSpline = UIDRef(fDB, column->GetParentUID());
        fBefore = Layout();

        Change keepRows(kTextAttrKeepRowsTogetherBoss, kParaAttrStrandBoss, 0);
        keepRows.fRowStartFlag = 1;
        keepRows.fRowStartCount = 2;
        ASSERT_EQ(ApplyTracked({keepRows}, kParaAttrStrandBoss, fAnchor, fAnchor + 2), kSuccess);
        ASSERT_EQ(ApplyTracked({Change::Layout({IPellixChangesTracker::kFrameHeight, fSpline.GetUID(), 0},
                                               kParaAttrStrandBoss, 130)},
                               kParaAttrStrandBoss, 0, 7),
                  kSuccess);
        fFixed = Layout();
        ASSERT_NE(fFixed, fBefore);
    }

    // The frame's bounds and each row's keep value.
    std::string Layout() const {
        InterfacePtr<IGeometry> geometry(fSpline, UseDefaultIID());
        InterfacePtr<ITableRowAttributes> rows(fTable, UseDefaultIID());
        const PMRect b = geometry->GetBounds();
        std::ostringstream os;
        os << b.Left().Get() << " " << b.Top().Get() << " " << b.Right().Get() << " " << b.Bottom().Get() << " rows";
        for (int32 r = 0; r < 4; ++r) {
            InterfacePtr<ITextAttrRowInt32> keep(static_cast<ITextAttrRowInt32*>(
                rows->QueryRowAttribute(r, kTextAttrKeepRowsTogetherBoss, IID_ITEXTATTRROWINT32)));
            os << " " << (keep ? keep->GetInt32() : -1);
        }
        return os.str();
    }
    bool NoLayoutRecords() const {
        return TrackedLayout(0, kRuleFix).empty() && TrackedLayout(fAnchor, kRuleFix).empty();
    }

    TextIndex fAnchor = -1;
    UIDRef fTable, fSpline;
    std::string fBefore, fFixed;
};

TEST_F(LayoutChangeRemoval, RemovalSetsLayoutBackAndRollingItBackRestoresTheFix) {
    ICommandSequence* sequence = CmdUtils::BeginAbortableCmdSeq();
    ASSERT_EQ(Remove(0, Model()->TotalLength(), kRuleFix), kSuccess);
    EXPECT_EQ(Layout(), fBefore);
    EXPECT_EQ(Value(fAnchor, kTextAttrKeepRowsTogetherBoss), 0);
    EXPECT_TRUE(NoLayoutRecords());
    CmdUtils::AbortCommandSequence(sequence);
    EXPECT_EQ(Layout(), fFixed);
    EXPECT_FALSE(NoLayoutRecords());

    // Copy-fit removal leaves rule fixes alone; removing at the anchor takes only the table's rows back.
    ASSERT_EQ(Remove(0, Model()->TotalLength(), kCopyfit), kSuccess);
    EXPECT_EQ(Layout(), fFixed);
    ASSERT_EQ(Remove(fAnchor, fAnchor, kRuleFix), kSuccess);
    EXPECT_TRUE(TrackedLayout(fAnchor, kRuleFix).empty());
    EXPECT_FALSE(TrackedLayout(0, kRuleFix).empty());
    ASSERT_EQ(Remove(0, 0, kRuleFix), kSuccess);
    EXPECT_EQ(Layout(), fBefore);
}

TEST_F(LayoutChangeRemoval, DocumentRemovalIsUndoneWithTheLayout) {
    Utils<IPellixPrivateUtils> utils;
    InterfacePtr<IDocument> document(fBuilt.document, UseDefaultIID());
    ASSERT_EQ(utils->RemovePellixChangesFromDoc(document), kSuccess);
    EXPECT_EQ(Layout(), fBefore);
    ASSERT_EQ(CmdUtils::Undo(), kSuccess);
    EXPECT_EQ(Layout(), fFixed);
    ASSERT_EQ(CmdUtils::Redo(), kSuccess);
    EXPECT_EQ(Layout(), fBefore);
}

// A paragraph split after the fix carries the frame's record in both parts: removing the changes of both
// sets the frame back once, and no record is left.
TEST_F(LayoutChangeRemoval, ASplitParagraphSetsItsFrameBackOnce) {
    InterfacePtr<ITextModelCmds> commands(Model(), UseDefaultIID());
    InterfacePtr<ICommand> split(commands->InsertCmd(3, U"\r"));
    ASSERT_EQ(CmdUtils::ProcessCommand(split), kSuccess);
    ASSERT_EQ(TrackedLayout(0, kRuleFix), TrackedLayout(4, kRuleFix));
    ASSERT_EQ(Remove(0, Model()->TotalLength(), kRuleFix), kSuccess);
    EXPECT_EQ(Layout(), fBefore);
    EXPECT_TRUE(TrackedLayout(0, kRuleFix).empty() && TrackedLayout(4, kRuleFix).empty());
}

// A record whose object is gone (the table was deleted with its anchor) is taken out, and the others are
// still set back.
TEST_F(LayoutChangeRemoval, RecordOfAGoneObjectIsTakenOut) {
    InterfacePtr<ITextModelCmds> commands(Model(), UseDefaultIID());
    InterfacePtr<ICommand> deleteTable(commands->DeleteCmd(fAnchor, 1));
    ASSERT_EQ(CmdUtils::ProcessCommand(deleteTable), kSuccess);
    ASSERT_FALSE(TrackedLayout(fAnchor, kRuleFix).empty());
    ASSERT_EQ(Remove(0, Model()->TotalLength(), kRuleFix), kSuccess);
    EXPECT_TRUE(NoLayoutRecords());
    InterfacePtr<IGeometry> geometry(fSpline, UseDefaultIID());
    EXPECT_EQ(geometry->GetBounds().Height(), 100);
}

}  // namespace

namespace {

// Paragraph 0 "Some words to space." [0, 21) follows its style; paragraph 1 [21, 34) has word spacing of its
// own and its first word a tracking of its own; the frame's top is at 33.7 pt and its bottom at 180.1 pt,
// which its top plus its height does not give back to the last bit.
const char* kOwnValues = R"({"page": {"width": 300, "height": 300, "margins": 20},
    "paragraphStyles": {"Body": {"size": 10, "wordSpacing": [0.8, 1.0, 1.33]}}, "defaultStyle": "Body",
    "frames": [{"bounds": [20, 33.7, 260, 146.4], "story": "s"}],
    "stories": {"s": ["Some words to space.", {"attrs": {"wordSpacing": [0.75, 1.05, 1.3]},
                      "runs": [{"text": "Second", "attrs": {"tracking": 0.005}}, " para."]}]}})";

// Removing changes gives back the overrides the text had, byte for byte: none where the text followed its
// style, its own value where it had one, and the frame's very bounds.
class ExactRemoval : public TextLayerTest {
protected:
    void SetUp() override {
        Load(kOwnValues);
        InterfacePtr<IHierarchy> column(fDB, fBuilt.frames[0], UseDefaultIID());
        fSpline = UIDRef(fDB, column->GetParentUID());
        fBefore = Picture();
        // Steps that do not sum back exactly in floating point, of both change types, on both strands.
        for (double step : {0.01, 0.02, -0.007}) {
            for (TextIndex start : {0, 21}) {
                const TextIndex end = start == 0 ? 21 : 34;
                const double spacing = Value(start + 1, kTextAttrWordSpaceDesiredBoss);
                ASSERT_EQ(ApplyTracked({Change(kTextAttrWordSpaceDesiredBoss, kParaAttrStrandBoss, spacing - step)},
                                       kParaAttrStrandBoss, start, end),
                          kSuccess);
                const double tracking = Value(start + 1, kTextAttrTrackingBoss);
                ASSERT_EQ(ApplyTracked({Change(kTextAttrTrackingBoss, kCharAttrStrandBoss, tracking + step / 10)},
                                       kCharAttrStrandBoss, start, end, step > 0 ? kRuleFix : kCopyfit),
                          kSuccess);
            }
            ASSERT_EQ(ApplyTracked({Change::Layout(Frame(), kParaAttrStrandBoss, Height() + step * 480)},
                                   kParaAttrStrandBoss, 0, 21),
                      kSuccess);
        }
        fFixed = Picture();
        ASSERT_NE(fFixed, fBefore);
    }

    IPellixChangesTracker::LayoutTarget Frame() const {
        return {IPellixChangesTracker::kFrameHeight, fSpline.GetUID(), 0};
    }
    double Height() const {
        InterfacePtr<IGeometry> geometry(fSpline, UseDefaultIID());
        return geometry->GetBounds().Height().Get();
    }
    // The overrides of every run as stored, and the frame's bounds to the last bit.
    std::string Picture() const {
        InterfacePtr<IGeometry> geometry(fSpline, UseDefaultIID());
        const PMRect b = geometry->GetBounds();
        std::ostringstream os;
        os.precision(17);
        os << OverrideBytes() << "frame " << b.Left().Get() << " " << b.Top().Get() << " " << b.Right().Get() << " "
           << b.Bottom().Get();
        return os.str();
    }
    // Removes every change of the story in one undoable step, as a user's command does.
    ErrorCode RemoveAll() const {
        CmdUtils::SequenceContext sequence;
        return Utils<ICorvaneFacade>()->RemovePellixChanges(Host::TextRange(Model(), RangeData(0, 34)), kRuleFix);
    }

    UIDRef fSpline;
    std::string fBefore, fFixed;
};

TEST_F(ExactRemoval, GivesBackTheOverridesAndBoundsAsTheyWereAndUndoGivesBackTheFix) {
    ASSERT_EQ(RemoveAll(), kSuccess);
    EXPECT_EQ(Picture(), fBefore);
    ASSERT_EQ(CmdUtils::Undo(), kSuccess);
    EXPECT_EQ(Picture(), fFixed);
    ASSERT_EQ(CmdUtils::Redo(), kSuccess);
    EXPECT_EQ(Picture(), fBefore);
}

// A paragraph that followed its style follows it again: a change of the style's word spacing reaches it.
TEST_F(ExactRemoval, AParagraphThatFollowedItsStyleFollowsItAgain) {
    ASSERT_EQ(RemoveAll(), kSuccess);
    InterfacePtr<IAttributeStrand> paragraphs(
        static_cast<IAttributeStrand*>(Model()->QueryStrand(kParaAttrStrandBoss, IID_IATTRIBUTESTRAND)));
    const UID body = paragraphs->GetStyleUID(0);
    ASSERT_EQ(StyleCmdUtils::EditStyle(fDB, body, *TextFixtures::MakeList({{kTextAttrWordSpaceDesiredBoss, 1.2}}), {}),
              kSuccess);
    EXPECT_EQ(Value(3, kTextAttrWordSpaceDesiredBoss), 1.2);
    EXPECT_EQ(Value(25, kTextAttrWordSpaceDesiredBoss), 1.05) << "the paragraph's own value stays its own";
}

// A value changed by hand after the fix keeps that change: the recorded amount is taken off it.
TEST_F(ExactRemoval, AValueChangedByHandSinceKeepsThatChange) {
    const double fixed = Value(3, kTextAttrWordSpaceDesiredBoss);
    ASSERT_EQ(Apply(0, 21, {{kTextAttrWordSpaceDesiredBoss, fixed + 0.2}}, kParaAttrStrandBoss), kSuccess);
    ASSERT_EQ(RemoveAll(), kSuccess);
    EXPECT_NEAR(Value(3, kTextAttrWordSpaceDesiredBoss), 1.2, 1e-9);
    EXPECT_TRUE(Tracked(3, kParaAttrStrandBoss, kRuleFix).empty());
}

// A tracker saved before trackers kept what the text had: removal takes the recorded amount off, and an
// override left at the style's own value goes.
TEST_F(ExactRemoval, ATrackerWithoutOriginalsGivesUpAnOverrideAtTheStylesValue) {
    Load(kOwnValues);
    const std::string before = OverrideBytes();
    InterfacePtr<IPellixChangesTracker> tracker(
        static_cast<IPellixChangesTracker*>(CreateObject(kPellixParaChangesAttrBoss, IID_IPELLIXCHANGESTRACKER)));
    tracker->IncrementAttributeChange(kTextAttrWordSpaceDesiredBoss, -0.03, kRuleFix);
    tracker->IncrementAttributeChange(kTextAttrWordSpaceDesiredBoss, 0.01, kRuleFix);
    auto list = TextFixtures::MakeList({{kTextAttrWordSpaceDesiredBoss, 0.98}});
    list->ApplyAttribute(tracker);
    Utils<ITextAttrUtils> utils;
    InterfacePtr<ICommand> apply(utils->BuildApplyTextAttrCmd(Model(), RangeData(0, 21), list, kParaAttrStrandBoss));
    ASSERT_EQ(CmdUtils::ProcessCommand(apply), kSuccess);
    ASSERT_EQ(RemoveAll(), kSuccess);
    EXPECT_EQ(OverrideBytes(), before);
}

}  // namespace

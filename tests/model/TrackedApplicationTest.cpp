// Tracked attribute application: new values and the run's change tracker in one command, deltas summed per
// run and type, auto leading remembered and restored, all-or-nothing calls, rollback of the text and its
// trackers together.
#include "TextLayerTestSupport.h"

#include "layout/IHierarchy.h"
#include "layout/ITableModel.h"
#include "support/CaseName.h"
#include "text/IStrand.h"

#include <utility>

namespace {

using namespace corvane::test;

// Paragraph 0 [0, 21) with word spacing 0.8/1.0/1.33 and leading auto (10 pt, factor 1.2: 12 pt);
// paragraph 1 [21, 34) with explicit 14 pt leading.
const char* kStory = R"({"page": {"width": 300, "height": 300, "margins": 20},
    "paragraphStyles": {"Body": {"size": 10}}, "defaultStyle": "Body", "frames": [{"story": "s"}],
    "stories": {"s": ["Some words to space.", {"text": "Fixed leading", "attrs": {"leading": 14}}]}})";

// A paragraph, a table of four rows anchored in the paragraph after it, and a last paragraph.
const char* kTableStory = R"({"page": {"width": 300, "height": 300, "margins": 20}, "frames": [{"story": "s"}],
    "stories": {"s": ["Before.", {"table": {"rows": [["a"], ["b"], ["c"], ["d"]]}}, "After."]}})";

// Each test starts from kStory. Index 3 lies in paragraph 0, which has auto leading of 12 pt and
// word spacing 0.8/1.0/1.33. Indices 22 to 30 lie in paragraph 1, which has a leading of 14 pt.
// Tests that need other text load it over this.
class TrackedApplication : public TextLayerTest {
protected:
    void SetUp() override { Load(kStory); }
    // Takes the value before the strand, so call sites read as attribute, value, strand. It hands
    // them to Change in Change's own order of attribute, strand, value.
    static Change Real(ClassID cls, double value, ClassID strand) { return Change(cls, strand, value); }
};

// Counts the changes of a story's text or attributes: each host text command makes one.
class ChangeCounter final : public ITextModelListener {
public:
    // Registers itself on construction and keeps its own reference to the model. That way the
    // destructor unregisters from the same model that AddListener was called on.
    explicit ChangeCounter(InterfacePtr<ITextModel> model) : fModel(std::move(model)) { fModel->AddListener(this); }
    ~ChangeCounter() override { fModel->RemoveListener(this); }
    // Copies are refused. A copy's destructor would remove an address that was never added as a
    // listener, and the original would stay registered.
    ChangeCounter(const ChangeCounter&) = delete;
    ChangeCounter& operator=(const ChangeCounter&) = delete;
    // Only the number of notifications matters, so the range arguments are ignored. The tests take
    // one notification as one host text command.
    void TextChanged(const ITextModel*, TextIndex, int32, int32) override { ++fCount; }
    // The changes since the last call.
    int32 Take() { return std::exchange(fCount, 0); }

private:
    // Held for the counter's whole life, so that RemoveListener in the destructor reaches the
    // model the counter registered on.
    InterfacePtr<ITextModel> fModel;
    // Notifications since construction or since the last Take, which resets the count to zero.
    int32 fCount = 0;
};

// Desired word spacing goes 1.00, then 1.05, then 1.05 again, then 1.00 over paragraph 0. The
// first step records +0.05 and the repeat does nothing. The last step cancels the entry and
// removes the override entirely.
TEST_F(TrackedApplication, DeltasAreRecordedAndCancelOut) {
    // Taken before any apply, so the later checks can count exactly how many undo steps each call
    // added.
    const int32 depth = CmdUtils::GetUndoDepth();
    ChangeCounter changes(Model());
    ASSERT_EQ(
        ApplyTracked({Real(kTextAttrWordSpaceDesiredBoss, 1.05, kParaAttrStrandBoss)}, kParaAttrStrandBoss, 0, 21),
        kSuccess);
    EXPECT_EQ(changes.Take(), 1) << "the value and the new tracker in one command";
    EXPECT_NEAR(Value(3, kTextAttrWordSpaceDesiredBoss), 1.05, 1e-9);
    // Index 3 sits inside the run [0, 21). The entry is the delta 1.05 − 1.00 = 0.05, filed under
    // kRuleFix, which is the kind recorded when the call names none.
    EXPECT_TRUE(SameEntries(Tracked(3, kParaAttrStrandBoss, kRuleFix), {{kTextAttrWordSpaceDesiredBoss.Get(), 0.05}}));
    // Only the kind the call was made with gets an entry, so the copy-fit entries stay empty.
    EXPECT_TRUE(Tracked(3, kParaAttrStrandBoss, kCopyfit).empty());
    EXPECT_EQ(CmdUtils::GetUndoDepth(), depth + 1) << "values and tracker in one undo step";

    // The same value again records nothing and runs no command.
    const std::string before = Runs();
    ASSERT_EQ(
        ApplyTracked({Real(kTextAttrWordSpaceDesiredBoss, 1.05, kParaAttrStrandBoss)}, kParaAttrStrandBoss, 0, 21),
        kSuccess);
    // Comparing the Runs() snapshot taken before the repeat shows that the repeat left every run
    // as it was.
    EXPECT_EQ(Runs(), before);
    EXPECT_EQ(CmdUtils::GetUndoDepth(), depth + 1);
    EXPECT_EQ(changes.Take(), 0);

    // Back to 1.00: the entry cancels, and the run gets back what it had: no override of word spacing and
    // no tracker, both taken off in one command.
    ASSERT_EQ(ApplyTracked({Real(kTextAttrWordSpaceDesiredBoss, 1.0, kParaAttrStrandBoss)}, kParaAttrStrandBoss, 0, 21),
              kSuccess);
    // A single notification covers both removals: the word-spacing override and the tracker
    // attribute.
    EXPECT_EQ(changes.Take(), 1);
    EXPECT_NEAR(Value(3, kTextAttrWordSpaceDesiredBoss), 1.0, 1e-9);
    // The strand is asked for overrides directly. Reading the value alone cannot tell a 1.0 set on
    // the run from a 1.0 inherited from the style.
    InterfacePtr<IAttributeStrand> paras(
        static_cast<IAttributeStrand*>(Model()->QueryStrand(kParaAttrStrandBoss, IID_IATTRIBUTESTRAND)));
    // The tracker is an attribute of its own on the paragraph strand; a null result means it was
    // taken off the run.
    InterfacePtr<IPMUnknown> tracker(paras->QueryOverride(3, kPellixParaChangesAttrBoss, IID_IUNKNOWN));
    EXPECT_FALSE(tracker) << "no tracker attribute is left on the run";
    InterfacePtr<IPMUnknown> spacing(paras->QueryOverride(3, kTextAttrWordSpaceDesiredBoss, IID_IUNKNOWN));
    EXPECT_FALSE(spacing) << "the paragraph follows its style's word spacing again";

    // Undo goes back through the steps, trackers included.
    ASSERT_EQ(CmdUtils::Undo(), kSuccess);
    EXPECT_TRUE(SameEntries(Tracked(3, kParaAttrStrandBoss, kRuleFix), {{kTextAttrWordSpaceDesiredBoss.Get(), 0.05}}));
}

// Point size goes from 10 to 9 to 8.5 over two calls, and tracking goes from 0 to −0.02 in the
// first call. Entries sum per run and attribute: −1 + −0.5 = −1.5.
TEST_F(TrackedApplication, SeveralChangesOfOneCallSumPerRun) {
    ASSERT_EQ(ApplyTracked({Real(kTextAttrPointSizeBoss, 9, kCharAttrStrandBoss),
                            Real(kTextAttrTrackingBoss, -0.02, kCharAttrStrandBoss)},
                           kCharAttrStrandBoss, 0, 5),
              kSuccess);
    ASSERT_EQ(ApplyTracked({Real(kTextAttrPointSizeBoss, 8.5, kCharAttrStrandBoss)}, kCharAttrStrandBoss, 0, 5),
              kSuccess);
    EXPECT_TRUE(SameEntries(Tracked(2, kCharAttrStrandBoss, kRuleFix),
                            {{kTextAttrPointSizeBoss.Get(), -1.5}, {kTextAttrTrackingBoss.Get(), -0.02}}));
    // Index 7 is past [0, 5), so it has no entry and keeps the 10 pt of the Body style.
    EXPECT_TRUE(Tracked(7, kCharAttrStrandBoss, kRuleFix).empty()) << "text outside the run";
    EXPECT_EQ(Value(7, kTextAttrPointSizeBoss), 10);
}

// Paragraph 0 has auto leading of 10 × 1.2 = 12 pt. Setting 15 records +3 and remembers 12 under
// kPellixAutoLeadingAttr. Setting 13 next gives an entry of 13 − 12 = 1.
TEST_F(TrackedApplication, LeadingChangedFromAutoReturnsToAuto) {
    ASSERT_EQ(ApplyTracked({Real(kTextAttrLeadingBoss, 15, kCharAttrStrandBoss)}, kCharAttrStrandBoss, 0, 21),
              kSuccess);
    EXPECT_EQ(Value(3, kTextAttrLeadingBoss), 15);
    EXPECT_TRUE(SameEntries(Tracked(3, kCharAttrStrandBoss, kRuleFix),
                            {{kTextAttrLeadingBoss.Get(), 3}, {kPellixAutoLeadingAttr.Get(), 12}}));
    ASSERT_EQ(ApplyTracked({Real(kTextAttrLeadingBoss, 13, kCharAttrStrandBoss)}, kCharAttrStrandBoss, 0, 21),
              kSuccess);
    EXPECT_TRUE(SameEntries(Tracked(3, kCharAttrStrandBoss, kRuleFix),
                            {{kTextAttrLeadingBoss.Get(), 1}, {kPellixAutoLeadingAttr.Get(), 12}}));
    // Back to the auto value: leading is auto again and the record goes.
    ASSERT_EQ(ApplyTracked({Real(kTextAttrLeadingBoss, 12, kCharAttrStrandBoss)}, kCharAttrStrandBoss, 0, 21),
              kSuccess);
    // A leading of −1 reads as auto. Reaching the remembered 12 again restores auto instead of
    // leaving an explicit 12, and the whole record is dropped.
    EXPECT_EQ(Value(3, kTextAttrLeadingBoss), -1);
    EXPECT_TRUE(Tracked(3, kCharAttrStrandBoss, kRuleFix).empty());

    // An explicit leading is simply stepped.
    ASSERT_EQ(ApplyTracked({Real(kTextAttrLeadingBoss, 12, kCharAttrStrandBoss)}, kCharAttrStrandBoss, 22, 30),
              kSuccess);
    // Paragraph 1 has an explicit leading of 14 pt. So 14 to 12 is a plain −2, with no auto value
    // remembered.
    EXPECT_EQ(Value(24, kTextAttrLeadingBoss), 12);
    EXPECT_TRUE(SameEntries(Tracked(24, kCharAttrStrandBoss, kRuleFix), {{kTextAttrLeadingBoss.Get(), -2}}));
}

// One leading set over text of two automatic leadings (a 14 pt word in 10 pt text) records for each the
// change from its own automatic leading, and each goes back to auto at its own value.
TEST_F(TrackedApplication, LeadingOverTwoAutoLeadingsIsRecordedFromEach) {
    // The word "words" at [5, 10) is 14 pt, with auto leading 14 × 1.2 = 16.8. The rest is 10 pt,
    // with auto leading 12.
    Load(R"({"page": {"width": 300, "height": 300, "margins": 20},
             "paragraphStyles": {"Body": {"size": 10}}, "defaultStyle": "Body", "frames": [{"story": "s"}],
             "stories": {"s": [{"runs": ["Some ", {"text": "words", "attrs": {"size": 14}}, " to space."]}]}})");
    ASSERT_EQ(ApplyTracked({Real(kTextAttrLeadingBoss, 15, kCharAttrStrandBoss)}, kCharAttrStrandBoss, 0, 20),
              kSuccess);
    for (TextIndex at : {2, 7, 12}) EXPECT_EQ(Value(at, kTextAttrLeadingBoss), 15) << at;
    for (TextIndex at : {2, 12})
        EXPECT_TRUE(SameEntries(Tracked(at, kCharAttrStrandBoss, kRuleFix),
                                {{kTextAttrLeadingBoss.Get(), 3}, {kPellixAutoLeadingAttr.Get(), 12}}))
            << at;
    // The word records 15 − 16.8 = −1.8 against its own auto value, not against the 12 of the text
    // around it.
    EXPECT_TRUE(SameEntries(Tracked(7, kCharAttrStrandBoss, kRuleFix),
                            {{kTextAttrLeadingBoss.Get(), 15 - 16.8}, {kPellixAutoLeadingAttr.Get(), 16.8}}));
    // Setting 16.8 on the word alone reaches its remembered auto value, so only the word returns
    // to auto.
    ASSERT_EQ(ApplyTracked({Real(kTextAttrLeadingBoss, 16.8, kCharAttrStrandBoss)}, kCharAttrStrandBoss, 5, 10),
              kSuccess);
    EXPECT_EQ(Value(7, kTextAttrLeadingBoss), -1);
    EXPECT_TRUE(Tracked(7, kCharAttrStrandBoss, kRuleFix).empty());
    EXPECT_EQ(Value(2, kTextAttrLeadingBoss), 15) << "the text around the word keeps its change";
}

// Two kinds, kRuleFix and kCopyfit, are applied on both the character and the paragraph strand,
// and each keeps separate entries on the same run.
TEST_F(TrackedApplication, EachChangeTypeKeepsItsRecords) {
    // A copy-fit after a rule fix keeps both records, on both strands.
    ASSERT_EQ(
        ApplyTracked({Real(kTextAttrTrackingBoss, 0.01, kCharAttrStrandBoss)}, kCharAttrStrandBoss, 0, 21, kRuleFix),
        kSuccess);
    ASSERT_EQ(
        ApplyTracked({Real(kTextAttrTrackingBoss, -0.01, kCharAttrStrandBoss)}, kCharAttrStrandBoss, 0, 21, kCopyfit),
        kSuccess);
    ASSERT_EQ(
        ApplyTracked({Real(kTextAttrWordSpaceMaxBoss, 1.2, kParaAttrStrandBoss)}, kParaAttrStrandBoss, 0, 21, kRuleFix),
        kSuccess);
    ASSERT_EQ(ApplyTracked({Real(kTextAttrWordSpaceMaxBoss, 1.25, kParaAttrStrandBoss)}, kParaAttrStrandBoss, 0, 21,
                           kCopyfit),
              kSuccess);
    // Each kind records its own step from the value it found. Tracking 0 to 0.01 is +0.01 for the
    // rule fix, then 0.01 to −0.01 is −0.02 for the copy-fit. Maximum word space 1.33 to 1.2 is
    // −0.13, then 1.2 to 1.25 is +0.05.
    EXPECT_TRUE(SameEntries(Tracked(3, kCharAttrStrandBoss, kRuleFix), {{kTextAttrTrackingBoss.Get(), 0.01}}));
    EXPECT_TRUE(SameEntries(Tracked(3, kCharAttrStrandBoss, kCopyfit), {{kTextAttrTrackingBoss.Get(), -0.02}}));
    EXPECT_TRUE(
        SameEntries(Tracked(3, kParaAttrStrandBoss, kRuleFix), {{kTextAttrWordSpaceMaxBoss.Get(), 1.2 - 1.33}}));
    EXPECT_TRUE(SameEntries(Tracked(3, kParaAttrStrandBoss, kCopyfit), {{kTextAttrWordSpaceMaxBoss.Get(), 0.05}}));

    // When the copy-fit changes cancel out, the rule-fix records stay.
    ASSERT_EQ(
        ApplyTracked({Real(kTextAttrTrackingBoss, 0.01, kCharAttrStrandBoss)}, kCharAttrStrandBoss, 0, 21, kCopyfit),
        kSuccess);
    // Copy-fit tracking back at 0.01 sums to −0.02 + 0.02 = 0, so that entry is dropped while the
    // rule fix's +0.01 remains.
    EXPECT_TRUE(Tracked(3, kCharAttrStrandBoss, kCopyfit).empty());
    EXPECT_TRUE(SameEntries(Tracked(3, kCharAttrStrandBoss, kRuleFix), {{kTextAttrTrackingBoss.Get(), 0.01}}));
}

// Sets up two tracked runs: [0, 5) at size 9 (entry −1) and [5, 10) with tracking 0.1. One later
// call over [0, 15) then crosses both runs and some untracked text.
TEST_F(TrackedApplication, RunOverTwoTrackersKeepsEachPartsRecords) {
    ASSERT_EQ(ApplyTracked({Real(kTextAttrPointSizeBoss, 9, kCharAttrStrandBoss)}, kCharAttrStrandBoss, 0, 5),
              kSuccess);
    ASSERT_EQ(ApplyTracked({Real(kTextAttrTrackingBoss, 0.1, kCharAttrStrandBoss)}, kCharAttrStrandBoss, 5, 10),
              kSuccess);
    const std::string before = Runs();
    const int32 depth = CmdUtils::GetUndoDepth();
    ChangeCounter changes(Model());
    // One call over both runs (and text without a tracker): each part keeps its own records, its values and
    // its new tracker set by one command.
    ASSERT_EQ(ApplyTracked({Real(kTextAttrPointSizeBoss, 8, kCharAttrStrandBoss)}, kCharAttrStrandBoss, 0, 15),
              kSuccess);
    // Three parts make three text changes, one per part, each setting its values and its tracker
    // together.
    EXPECT_EQ(changes.Take(), 3);
    // [0, 5) adds −1 to its earlier −1. Both [5, 10) and [10, 15) go from 10 to 8 for −2. The
    // middle part keeps its tracking entry beside the new one.
    EXPECT_TRUE(SameEntries(Tracked(2, kCharAttrStrandBoss, kRuleFix), {{kTextAttrPointSizeBoss.Get(), -2}}));
    EXPECT_TRUE(SameEntries(Tracked(7, kCharAttrStrandBoss, kRuleFix),
                            {{kTextAttrPointSizeBoss.Get(), -2}, {kTextAttrTrackingBoss.Get(), 0.1}}));
    EXPECT_TRUE(SameEntries(Tracked(12, kCharAttrStrandBoss, kRuleFix), {{kTextAttrPointSizeBoss.Get(), -2}}));
    for (TextIndex at : {2, 7, 12}) EXPECT_EQ(Value(at, kTextAttrPointSizeBoss), 8);

    // It is still one step: undone at once, every part's values and tracker together.
    EXPECT_EQ(CmdUtils::GetUndoDepth(), depth + 1);
    ASSERT_EQ(CmdUtils::Undo(), kSuccess);
    EXPECT_EQ(Runs(), before);
    EXPECT_TRUE(SameEntries(Tracked(7, kCharAttrStrandBoss, kRuleFix), {{kTextAttrTrackingBoss.Get(), 0.1}}));
}

// Keep changes are recorded as numeric deltas. Keep lines together goes from 0 to 1, keep first
// lines from 2 to 3, keep with next from 0 to 2, and kTextAttrKeepBoss from 0 to 1.
TEST_F(TrackedApplication, KeepChangesAreTrackedAsNumbers) {
    Change keepLines(kTextAttrKeepLinesTogetherBoss, kParaAttrStrandBoss, 0);
    keepLines.fKeepFirstLines = 3;
    keepLines.fKeepLastLines = 2;
    Change keepWithNext(kTextAttrKeepWithNextBoss, kParaAttrStrandBoss, 0);
    keepWithNext.fKeepValue = 2;
    ASSERT_EQ(ApplyTracked({keepLines, keepWithNext, Change(kTextAttrKeepBoss, kParaAttrStrandBoss, 0)},
                           kParaAttrStrandBoss, 0, 21),
              kSuccess);
    EXPECT_EQ(Value(3, kTextAttrKeepLinesTogetherBoss), 1);
    EXPECT_EQ(Value(3, kTextAttrKeepFirstLinesBoss), 3);
    EXPECT_EQ(Value(3, kTextAttrKeepWithNextBoss), 2);
    // Keep last lines was 2 already: nothing to record for it.
    EXPECT_TRUE(SameEntries(Tracked(3, kParaAttrStrandBoss, kRuleFix), {{kTextAttrKeepLinesTogetherBoss.Get(), 1},
                                                                        {kTextAttrKeepFirstLinesBoss.Get(), 1},
                                                                        {kTextAttrKeepWithNextBoss.Get(), 2},
                                                                        {kTextAttrKeepBoss.Get(), 1}}));

    // Removing the changes sets each recorded attribute back by its delta, which restores the keeps.
    K2Vector<Change> removal;
    // Each entry becomes a plain value change of current value minus delta. For example, keep
    // first lines is 3 − 1 = 2 and keep with next is 2 − 2 = 0. Applying them cancels every entry.
    for (const auto& [cls, delta] : Tracked(3, kParaAttrStrandBoss, kRuleFix))
        removal.push_back(Change::Value(ClassID(cls), kParaAttrStrandBoss, Value(3, ClassID(cls)) - delta));
    ASSERT_EQ(ApplyTracked(removal, kParaAttrStrandBoss, 0, 21), kSuccess);
    EXPECT_EQ(Value(3, kTextAttrKeepLinesTogetherBoss), 0);
    EXPECT_EQ(Value(3, kTextAttrKeepFirstLinesBoss), 2);
    EXPECT_EQ(Value(3, kTextAttrKeepWithNextBoss), 0);
    EXPECT_EQ(Value(3, kTextAttrKeepBoss), 0);
    EXPECT_TRUE(Tracked(3, kParaAttrStrandBoss, kRuleFix).empty());
}

// Calls that fail leave the text, its trackers and the undo history as they were.
struct FailureCase {
    // Shown as the case's name through PrintTo and CaseName.
    const char* name;
    // All the changes go into one call. A bad later change therefore checks that the good earlier
    // ones were not applied either.
    std::vector<Change> changes;
    ClassID strand;
    // The run [start, end) in the story's text. The text of kStory ends at 34.
    TextIndex start, end;
    friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }
};

class TrackedApplicationFailures : public TrackedApplication, public ::testing::WithParamInterface<FailureCase> {};

// A first tracked change gives the failing call an existing tracker to leave alone, not only text.
TEST_P(TrackedApplicationFailures, ChangeNothing) {
    ASSERT_EQ(ApplyTracked({Real(kTextAttrTrackingBoss, 0.01, kCharAttrStrandBoss)}, kCharAttrStrandBoss, 0, 21),
              kSuccess);
    const std::string before = Runs();
    const int32 depth = CmdUtils::GetUndoDepth();
    const FailureCase& c = GetParam();
    // The case keeps its changes in a std::vector. They are copied into the K2Vector that
    // ApplyTracked takes.
    EXPECT_EQ(ApplyTracked(K2Vector<Change>(c.changes.begin(), c.changes.end()), c.strand, c.start, c.end), kFailure);
    EXPECT_EQ(Runs(), before);
    EXPECT_EQ(CmdUtils::GetUndoDepth(), depth);
}

// A run from 30 to 40 reaches past the text's end at 34, and −1 starts before its beginning. The
// other cases fail on the changes, the strand or the attribute instead.
INSTANTIATE_TEST_SUITE_P(TextLayer, TrackedApplicationFailures,
                         ::testing::Values(FailureCase{"first_value_beyond_its_maximum",
                                                       {Change(kTextAttrTrackingBoss, kCharAttrStrandBoss, 10.5)},
                                                       kCharAttrStrandBoss,
                                                       0,
                                                       21},
                                           FailureCase{"later_value_beyond_its_maximum",
                                                       {Change(kTextAttrPointSizeBoss, kCharAttrStrandBoss, 9),
                                                        Change(kTextAttrTrackingBoss, kCharAttrStrandBoss, 10.5)},
                                                       kCharAttrStrandBoss,
                                                       0,
                                                       21},
                                           FailureCase{"keep_value_beyond_its_limits",
                                                       {Change(kTextAttrPointSizeBoss, kCharAttrStrandBoss, 9),
                                                        [] {
                                                            // Built inside a lambda because fKeepValue can only
                                                            // be set after construction, and the case needs a
                                                            // single expression.
                                                            Change c(kTextAttrKeepWithNextBoss, kParaAttrStrandBoss, 0);
                                                            c.fKeepValue = 9;
                                                            return c;
                                                        }()},
                                                       kParaAttrStrandBoss,
                                                       0,
                                                       21},
                                           FailureCase{"run_past_its_story_thread",
                                                       {Change(kTextAttrPointSizeBoss, kCharAttrStrandBoss, 9)},
                                                       kCharAttrStrandBoss,
                                                       30,
                                                       40},
                                           FailureCase{"run_before_the_text",
                                                       {Change(kTextAttrPointSizeBoss, kCharAttrStrandBoss, 9)},
                                                       kCharAttrStrandBoss,
                                                       -1,
                                                       4},
                                           FailureCase{"no_changes", {}, kCharAttrStrandBoss, 0, 21},
                                           FailureCase{"not_an_attribute_strand",
                                                       {Change(kTextAttrPointSizeBoss, kCharAttrStrandBoss, 9)},
                                                       kOwnedItemStrandBoss,
                                                       0,
                                                       21},
                                           FailureCase{"attribute_of_the_other_strand",
                                                       {Change(kTextAttrPointSizeBoss, kCharAttrStrandBoss, 9)},
                                                       kParaAttrStrandBoss,
                                                       0,
                                                       21},
                                           FailureCase{"attribute_the_text_does_not_have",
                                                       {Change(ClassID(0x7FFF0001), kCharAttrStrandBoss, 9)},
                                                       kCharAttrStrandBoss,
                                                       0,
                                                       21}),
                         CaseName());

// Calls the helper directly with a null third argument. It must return kFailure rather than apply
// the point size to [0, 5).
TEST_F(TrackedApplication, NoModelFails) {
    EXPECT_EQ(VessaTextStyleHelper().ApplyPMRealTextAttrAndAdornment(
                  larchmoss::TextAttributeHelper(), Real(kTextAttrPointSizeBoss, 9, kCharAttrStrandBoss), nullptr,
                  RangeData(0, 5), kRuleFix),
              kFailure);
}

// Starts from a copy-fit tracking entry of +0.01. It then runs four tracked calls in one abortable
// sequence, across both strands and both kinds.
TEST_F(TrackedApplication, AbortRestoresTextAndTrackers) {
    ASSERT_EQ(
        ApplyTracked({Real(kTextAttrTrackingBoss, 0.01, kCharAttrStrandBoss)}, kCharAttrStrandBoss, 0, 21, kCopyfit),
        kSuccess);
    const std::string before = Runs();
    const Entries trackedBefore = Tracked(3, kCharAttrStrandBoss, kCopyfit);

    ICommandSequence* sequence = CmdUtils::BeginAbortableCmdSeq();
    ASSERT_EQ(ApplyTracked({Real(kTextAttrTrackingBoss, 0.03, kCharAttrStrandBoss),
                            Real(kTextAttrPointSizeBoss, 9, kCharAttrStrandBoss)},
                           kCharAttrStrandBoss, 0, 10),
              kSuccess);
    ASSERT_EQ(ApplyTracked({Real(kTextAttrLeadingBoss, 15, kCharAttrStrandBoss)}, kCharAttrStrandBoss, 5, 21),
              kSuccess);
    ASSERT_EQ(ApplyTracked({Real(kTextAttrSpaceAfterBoss, 4, kParaAttrStrandBoss)}, kParaAttrStrandBoss, 0, 34),
              kSuccess);
    ASSERT_EQ(
        ApplyTracked({Real(kTextAttrTrackingBoss, 0.01, kCharAttrStrandBoss)}, kCharAttrStrandBoss, 0, 21, kCopyfit),
        kSuccess);
    // Without a visible change, the abort check below would pass trivially.
    ASSERT_NE(Runs(), before);
    // Aborting undoes the text and every tracker together. The copy-fit entry returns to its
    // earlier value, and the rule-fix entries on both strands are gone.
    CmdUtils::AbortCommandSequence(sequence);

    EXPECT_EQ(Runs(), before);
    EXPECT_TRUE(SameEntries(Tracked(3, kCharAttrStrandBoss, kCopyfit), trackedBefore));
    EXPECT_TRUE(Tracked(3, kCharAttrStrandBoss, kRuleFix).empty());
    EXPECT_TRUE(Tracked(3, kParaAttrStrandBoss, kRuleFix).empty());
}

// Keep rows together is requested on the paragraph strand over the anchor, but it lands on the
// rows of the table anchored there.
TEST_F(TrackedApplication, KeepRowsGoOnTheTableOfTheRange) {
    Load(kTableStory);
    // The end of paragraph 0 is the text index where the table is anchored.
    const TextIndex anchor = Paragraph(0).second;
    InterfacePtr<ITableRowAttributes> rows(TableAnchoredAt(anchor), UseDefaultIID());
    // A row counts as kept only when it has the attribute with value 1; a missing attribute means
    // the row is not kept.
    auto rowKept = [&](int32 r) {
        InterfacePtr<ITextAttrRowInt32> a(static_cast<ITextAttrRowInt32*>(
            rows->QueryRowAttribute(r, kTextAttrKeepRowsTogetherBoss, IID_ITEXTATTRROWINT32)));
        return a && a->GetInt32() == 1;
    };
    Change keepRows(kTextAttrKeepRowsTogetherBoss, kParaAttrStrandBoss, 0);
    // A start flag with count 2 keeps the first two rows. With no end flag set, rows 2 and 3 stay
    // free.
    keepRows.fRowStartFlag = 1;
    keepRows.fRowStartCount = 2;
    const std::string before = Runs();

    ICommandSequence* sequence = CmdUtils::BeginAbortableCmdSeq();
    ASSERT_EQ(ApplyTracked({keepRows}, kParaAttrStrandBoss, anchor, anchor + 2), kSuccess);
    EXPECT_TRUE(rowKept(0) && rowKept(1) && !rowKept(2) && !rowKept(3));
    EXPECT_EQ(Value(anchor, kTextAttrKeepRowsTogetherBoss), 1);
    EXPECT_TRUE(
        SameEntries(Tracked(anchor, kParaAttrStrandBoss, kRuleFix), {{kTextAttrKeepRowsTogetherBoss.Get(), 1}}));
    // The abort clears the row attributes again, along with the text.
    CmdUtils::AbortCommandSequence(sequence);
    EXPECT_FALSE(rowKept(0));
    EXPECT_EQ(Runs(), before);
}

// The rows a keep-rows change sets are recorded, row by row, on the tracker of the paragraph that anchors
// the table, also when the change is applied to a longer run; setting them again records nothing more.
TEST_F(TrackedApplication, KeptRowsAreRecordedAtTheTableAnchor) {
    // The run starts at 0, before the table, yet the rows are recorded at the anchor, keyed by the
    // table's UID and the row index.
    Load(kTableStory);
    const TextIndex anchor = Paragraph(0).second;
    const uint32 table = TableAnchoredAt(anchor).GetUID().Get();
    Change keepRows(kTextAttrKeepRowsTogetherBoss, kParaAttrStrandBoss, 0);
    keepRows.fRowStartFlag = 1;
    keepRows.fRowStartCount = 2;
    // An end flag with count 1 adds the last row, row 3, to rows 0 and 1.
    keepRows.fRowEndFlag = 1;
    keepRows.fRowEndCount = 1;
    // Each row goes from no keep value (-1) to 1.
    const LayoutEntries rows{{{IPellixChangesTracker::kTableRowKeep, table, 0}, 2},
                             {{IPellixChangesTracker::kTableRowKeep, table, 1}, 2},
                             {{IPellixChangesTracker::kTableRowKeep, table, 3}, 2}};

    ASSERT_EQ(ApplyTracked({keepRows}, kParaAttrStrandBoss, 0, anchor + 2), kSuccess);
    EXPECT_EQ(TrackedLayout(anchor, kRuleFix), rows);
    EXPECT_TRUE(TrackedLayout(0, kRuleFix).empty()) << "the paragraph before the table records no row";
    // Rows already at 1 make no new step, so the same call again leaves each entry at 2.
    ASSERT_EQ(ApplyTracked({keepRows}, kParaAttrStrandBoss, 0, anchor + 2), kSuccess);
    EXPECT_EQ(TrackedLayout(anchor, kRuleFix), rows);
}

// A layout change is made only to an object laid out for the run's own story: a frame of another story is
// refused, and nothing changes.
TEST_F(TrackedApplication, LayoutOfAnotherStoryIsRefused) {
    Load(R"({"page": {"width": 300, "height": 300, "margins": 20},
             "frames": [{"bounds": [20, 20, 260, 100], "story": "s"}, {"bounds": [20, 120, 260, 200], "story": "t"}],
             "stories": {"s": ["Mine."], "t": ["Theirs."]}})");
    // Frame 1 shows story t and frame 0 shows story s; the run [0, 5) lies in s.
    InterfacePtr<IHierarchy> other(fDB, fBuilt.frames[1], UseDefaultIID());
    InterfacePtr<IHierarchy> mine(fDB, fBuilt.frames[0], UseDefaultIID());
    // Layout changes name the frame's parent, the spline, whose bounds a height change would
    // alter.
    InterfacePtr<IGeometry> otherSpline(fDB, other->GetParentUID(), UseDefaultIID());
    const PMRect before = otherSpline->GetBounds();
    const std::string runs = Runs();
    auto height = [](UID spline) {
        return Change::Layout({IPellixChangesTracker::kFrameHeight, spline, 0}, kParaAttrStrandBoss, 120);
    };
    // The height change on the spline of t is refused. The checks below show that its bounds and
    // the runs are unchanged.
    EXPECT_EQ(ApplyTracked({height(other->GetParentUID())}, kParaAttrStrandBoss, 0, 5), kFailure);
    EXPECT_EQ(otherSpline->GetBounds(), before);
    EXPECT_EQ(Runs(), runs);

    ASSERT_EQ(ApplyTracked({height(mine->GetParentUID())}, kParaAttrStrandBoss, 0, 5), kSuccess);
    // The accepted frame's entry is 20, the step from its old height to the requested 120.
    EXPECT_EQ(TrackedLayout(0, kRuleFix),
              (LayoutEntries{{{IPellixChangesTracker::kFrameHeight, mine->GetParentUID().Get(), 0}, 20}}));
}

}  // namespace

// Attribute runs: splitting and merging (host and plug-in attributes), apply and remove, undo and abort.
#include "TextTestSupport.h"

#include "objmodel/Utils.h"
#include "text/ITextCommands.h"
#include "text/RunTree.h"

#include <random>

using host::text::RunTree;
using TextFixtures::MakeList;

namespace {

// Tests attribute runs in text stories. RunTree is first checked against a plain vector under
// random edits. Then character and paragraph attributes are applied through commands and checked
// against the run strings the fixture's Chars and Paras helpers print. Refusals must leave State
// unchanged, and undo, redo and abort must restore State exactly. ListOf gathers attributes into a
// list and Apply wraps the apply-attribute command, so most tests build a fresh story with Build,
// apply through Apply and compare dumps.
boost::shared_ptr<AttributeBossList> ListOf(std::initializer_list<IPMUnknown*> attrs) {
    auto list = boost::shared_ptr<AttributeBossList>(new AttributeBossList());
    for (IPMUnknown* a : attrs) {
        list->ApplyAttribute(a);
        // Each non-null attribute's reference is dropped once it is in the list, so callers pass
        // freshly made attributes (MakeAttr, MakeTracker) and never release them themselves.
        if (a) a->Release();
    }
    return list;
}

// The command covers [start, end) on the given strand. A command that cannot be built gives
// kFailure; otherwise the command's own result comes back, e.g. kWrongStrandError in
// ApplyRefusesAttributesOfTheOtherStrand.
ErrorCode Apply(ITextModel* model, TextIndex start, TextIndex end, const boost::shared_ptr<AttributeBossList>& list,
                ClassID strand) {
    Utils<ITextAttrUtils> utils;
    InterfacePtr<ICommand> cmd(utils->BuildApplyTextAttrCmd(model, RangeData(start, end), list, strand));
    return cmd ? CmdUtils::ProcessCommand(cmd) : kFailure;
}

}  // namespace

// The tree behind the runs agrees with a plain vector under random inserts, erases and length changes.
TEST(RunTreeTest, AgreesWithAVectorUnderRandomEdits) {
    RunTree<int> tree;
    std::vector<std::pair<int, int>> plain;  // value, length
    // A fixed seed makes every run take the same 4000 steps, so a failure repeats.
    std::mt19937 rng(7);
    for (int step = 0; step < 4000; ++step) {
        const int count = static_cast<int>(plain.size());
        // With no runs the only possible step is an insert; otherwise insert, erase and resize are
        // picked about evenly.
        const int op = count == 0 ? 0 : static_cast<int>(rng() % 3);
        // An insert may go one past the last run, while erase and resize need an existing run:
        // with 3 runs, at is in [0,3] for op 0 and in [0,2] otherwise.
        const int at = count == 0 ? 0 : static_cast<int>(rng() % static_cast<unsigned>(count + (op == 0 ? 1 : 0)));
        // Lengths are 1..9, so no run is ever empty and every run owns at least one index for
        // Locate.
        const int len = 1 + static_cast<int>(rng() % 9);
        if (op == 0) {
            // The value is the step number, unique per run, so a run that lands in the wrong place
            // shows up as a wrong value.
            tree.Insert(at, step, len);
            plain.insert(plain.begin() + at, {step, len});
        } else if (op == 1) {
            tree.Erase(at);
            plain.erase(plain.begin() + at);
        } else {
            tree.SetLength(at, len);
            plain[static_cast<size_t>(at)].second = len;
        }
        ASSERT_EQ(tree.Count(), static_cast<int>(plain.size()));
        // The count is compared on every step but the full walk only every 97th, step 0 included,
        // to keep the test quick.
        if (step % 97 != 0) continue;
        int start = 0;
        for (int i = 0; i < static_cast<int>(plain.size()); ++i) {
            ASSERT_EQ(tree.Value(i), plain[static_cast<size_t>(i)].first);
            ASSERT_EQ(tree.Start(i), start);
            int ord = -1, s = -1;
            // The last index of run i must locate to ordinal i: runs of 3 and 5 start at 0 and 3,
            // so index 7 is in run 1.
            ASSERT_TRUE(tree.Locate(start + plain[static_cast<size_t>(i)].second - 1, &ord, &s));
            ASSERT_EQ(ord, i);
            start += plain[static_cast<size_t>(i)].second;
        }
        ASSERT_EQ(tree.TotalLength(), start);
        // The index equal to the total length lies past every run, so Locate fails; null out
        // pointers are accepted there.
        ASSERT_FALSE(tree.Locate(start, nullptr, nullptr));
    }
}

class RunsTest : public TextTest {};

// Applying character attributes splits runs; equal neighbours merge again, host and plug-in attributes alike.
TEST_F(RunsTest, RunsSplitAndMergeByValue) {
    // One row per scenario: the same two applications with a different attribute factory and the
    // run string that should result.
    struct Case {
        const char* name;
        std::function<boost::shared_ptr<AttributeBossList>(int)> attr;  // the attribute applied as the i-th step
        const char* expected;  // runs of "abcdefghij\r" after applying to [2,5) (step 0) and [5,8) (step 1)
    };
    // Returns a factory that ignores the step, so both ranges get the same point size.
    auto size = [](double v) {
        return [v](int) { return ListOf({TextFixtures::MakeAttr(kTextAttrPointSizeBoss, v)}); };
    };
    // Runs print as length:attributes separated by '|' over the 10 letters plus the paragraph
    // mark. Merged ranges give runs of 2, 6 and 3; unmerged ones give 2, 3, 3 and 3.
    const Case cases[] = {
        {"equal host values merge", size(14), "2:|6:1b03=14|3:"},
        {"different host values stay apart",
         [](int i) { return ListOf({TextFixtures::MakeAttr(kTextAttrPointSizeBoss, 14 + i)}); },
         "2:|3:1b03=14|3:1b03=15|3:"},
        {"equal plug-in bytes merge",
         [](int) {
             // The same tracker payload for both steps, so the two runs hold equal bytes and
             // merge.
             return ListOf({MakeTracker(kTestCharTrackerAttr, {{1, 0.5}})});
         },
         "2:|6:7f0a0001=01000a7f0100000001000a7f100000000100000001000000000000000000e03f|3:"},
        {"different plug-in bytes stay apart",
         [](int i) {
             // The payload differs by step, so the runs hold different bytes and stay apart.
             return ListOf({MakeTracker(kTestCharTrackerAttr, {{1, 0.5 + i}})});
         },
         "2:|3:7f0a0001=01000a7f0100000001000a7f100000000100000001000000000000000000e03f|3:7f0a0001="
         "01000a7f0100000001000a7f100000000100000001000000000000000000f83f|3:"},
        {"the plug-in's own comparison decides",
         [](int i) {
             // The payloads differ as in the previous case, yet the runs merge because
             // kTestComparedAttr's own comparison calls them equal. The merged run shows the bytes
             // of step 0.
             return ListOf({MakeTracker(kTestComparedAttr, {{1, 0.5 + i}})});
         },
         "2:|6:7f0a0004=04000a7f0100000001000a7f100000000100000001000000000000000000e03f|3:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh story per case, so runs left by one case cannot affect the next.
        InterfacePtr<ITextModel> model(Build({{"abcdefghij"}}));
        ASSERT_EQ(Apply(model, 2, 5, c.attr(0), kCharAttrStrandBoss), kSuccess);
        ASSERT_EQ(Apply(model, 5, 8, c.attr(1), kCharAttrStrandBoss), kSuccess);
        EXPECT_EQ(Chars(model), c.expected);
    }
}

// Removing the overrides again merges the runs back into one.
TEST_F(RunsTest, RemovingOverridesMergesBack) {
    InterfacePtr<ITextModel> model(Build({{"abcdefghij"}}));
    // Tracking and a tracker over [2,8) give one run of 6 holding both attributes.
    ASSERT_EQ(Apply(model, 2, 8,
                    ListOf({TextFixtures::MakeAttr(kTextAttrTrackingBoss, 0.05),
                            MakeTracker(kTestCharTrackerAttr, {{1, 1}})}),
                    kCharAttrStrandBoss),
              kSuccess);
    InterfacePtr<ITextModelCmds> cmds(model, UseDefaultIID());
    // Only the tracker's class is cleared, over the whole story [0,11), so the run of 6 stays with
    // tracking alone.
    InterfacePtr<ICommand> remove(
        cmds->ClearOverridesCmd(0, 11, K2Vector<ClassID>{kTestCharTrackerAttr}, kCharAttrStrandBoss));
    ASSERT_EQ(CmdUtils::ProcessCommand(remove), kSuccess);
    EXPECT_EQ(Chars(model), "2:|6:1b0b=0.05|3:");
    // An empty class list clears every override on the strand, leaving a single run of all 11
    // characters.
    InterfacePtr<ICommand> all(cmds->ClearOverridesCmd(0, 11, K2Vector<ClassID>{}, kCharAttrStrandBoss));
    ASSERT_EQ(CmdUtils::ProcessCommand(all), kSuccess);
    EXPECT_EQ(Chars(model), "11:");
    // With the override gone, the tracking read inside the former run is 0.
    EXPECT_DOUBLE_EQ(ValueAt(model, 4, kTextAttrTrackingBoss), 0);
}

// Paragraph attributes apply to whole paragraphs, whatever part of them the range touches.
TEST_F(RunsTest, ParagraphStrandWidensToWholeParagraphs) {
    struct Case {
        TextIndex start, end;
        const char* expected;
    };
    // The paragraphs are [0,4), [4,8) and [8,12). For example, [2,6) touches the first two, so
    // both get the space before and the third stays plain.
    const Case cases[] = {
        {5, 5, "4:|4:1b26=6|4:"},        // an insertion point: its paragraph
        {4, 5, "4:|4:1b26=6|4:"},        // the first character
        {2, 6, "4:1b26=6|4:1b26=6|4:"},  // the tail of one, the head of the next
        {7, 8, "4:|4:1b26=6|4:"},        // the paragraph mark alone
        {8, 12, "4:|4:|4:1b26=6"},       // the last paragraph
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        InterfacePtr<ITextModel> model(Build({{"one"}, {"two"}, {"six"}}));
        ASSERT_EQ(Apply(model, c.start, c.end, MakeList({{kTextAttrSpaceBeforeBoss, 6}}), kParaAttrStrandBoss),
                  kSuccess);
        std::string paras = Paras(model);
        // Drop the style part ("s<uid>;") for the comparison.
        std::string plain;
        for (size_t i = 0; i < paras.size(); ++i) {
            // The inner loop stops on ';' and the for loop's ++i steps past it, so the whole s...;
            // part is left out of plain.
            if (paras[i] == 's') {
                while (paras[i] != ';') ++i;
                continue;
            }
            plain += paras[i];
        }
        EXPECT_EQ(plain, c.expected);
    }
}

TEST_F(RunsTest, ApplyRefusesAttributesOfTheOtherStrand) {
    InterfacePtr<ITextModel> model(Build({{"abc"}}));
    // Each refusal below is checked to leave the whole story as it was.
    const std::string before = State(model);
    // A paragraph attribute sent to the character strand.
    EXPECT_EQ(Apply(model, 0, 2, MakeList({{kTextAttrSpaceBeforeBoss, 6}}), kCharAttrStrandBoss), kWrongStrandError);
    // A character tracker sent to the paragraph strand.
    EXPECT_EQ(Apply(model, 0, 2, ListOf({MakeTracker(kTestCharTrackerAttr, {{1, 1}})}), kParaAttrStrandBoss),
              kWrongStrandError);
    // The story "abc\r" has 4 characters, so an end of 9 is past it.
    EXPECT_EQ(Apply(model, 2, 9, MakeList({{kTextAttrPointSizeBoss, 9}}), kCharAttrStrandBoss),
              kTextIndexOutOfRangeError);
    EXPECT_EQ(State(model), before);
}

// Applied attributes are immutable; the list handed to the command may change afterwards without effect.
TEST_F(RunsTest, AppliedAttributesAreImmutable) {
    InterfacePtr<ITextModel> model(Build({{"abc"}}));
    InterfacePtr<IPMUnknown> size(TextFixtures::MakeAttr(kTextAttrPointSizeBoss, 20));
    auto list = boost::shared_ptr<AttributeBossList>(new AttributeBossList());
    // The test keeps its own reference to size so it can try to change it after it is applied.
    list->ApplyAttribute(size);
    ASSERT_EQ(Apply(model, 0, 3, list, kCharAttrStrandBoss), kSuccess);
    InterfacePtr<ITextAttrRealNumber> value(size, UseDefaultIID());
    // Once applied, the attribute refuses a new value: SetRealNumber reports false.
    EXPECT_FALSE(value->SetRealNumber(30));
    list->ClearOverride(kTextAttrPointSizeBoss);
    // Clearing the list after the command does not reach the model, so index 1 still reads 20.
    EXPECT_DOUBLE_EQ(ValueAt(model, 1, kTextAttrPointSizeBoss), 20);
}

// Undo, redo and abort restore runs exactly, trackers and paragraph runs included.
TEST_F(RunsTest, UndoRedoAndAbortRestoreRunsExactly) {
    // The first paragraph already has a point size run over [0,5), so restoring must bring back a
    // run that existed before the edits.
    InterfacePtr<ITextModel> model(
        Build({{"first paragraph", "", {}, {{0, 5, {{kTextAttrPointSizeBoss, 14}}}}}, {"second one"}}));
    const std::string before = State(model);
    auto change = [&] {
        // "first paragraph\r" is 16 characters, so [3,20) crosses into the second paragraph.
        ASSERT_EQ(Apply(model, 3, 20,
                        ListOf({TextFixtures::MakeAttr(kTextAttrTrackingBoss, -0.02),
                                MakeTracker(kTestCharTrackerAttr, {{7, -0.02}})}),
                        kCharAttrStrandBoss),
                  kSuccess);
        // A paragraph range of [0,1) widens to the whole first paragraph.
        ASSERT_EQ(Apply(model, 0, 1,
                        ListOf({TextFixtures::MakeAttr(kTextAttrWordSpaceMaxBoss, 1.2),
                                MakeTracker(kTestParaTrackerAttr, {{3, 0.1}})}),
                        kParaAttrStrandBoss),
                  kSuccess);
    };
    {
        // Abort must undo both applies without leaving an undo step behind.
        ICommandSequence* seq = CmdUtils::BeginAbortableCmdSeq();
        change();
        ASSERT_NE(State(model), before);
        CmdUtils::AbortCommandSequence(seq);
        EXPECT_EQ(State(model), before);
    }
    {
        // The scope groups both applies into one sequence, so the single Undo below must take back
        // both.
        CmdUtils::SequenceContext seq(PMString("Fix"));
        change();
    }
    const std::string after = State(model);
    ASSERT_EQ(CmdUtils::Undo(), kSuccess);
    EXPECT_EQ(State(model), before);
    ASSERT_EQ(CmdUtils::Redo(), kSuccess);
    EXPECT_EQ(State(model), after);
}

// Random edits of every kind inside an abortable sequence are rolled back exactly.
TEST_F(RunsTest, RandomEditsAbortToTheExactStory) {
    InterfacePtr<ITextModel> model(
        Build({{"alpha beta", "Head"}, {"gamma delta epsilon"}, {"zeta", "", {{kTextAttrSpaceAfterBoss, 3}}}}));
    // A further thread is added, so random edits can land in or across a thread other than the
    // primary one.
    TextFixtures::AddThread(model, ::GetUID(model), 5, {{"note text"}});
    std::mt19937 rng(11);
    for (int round = 0; round < 20; ++round) {
        const std::string before = State(model);
        ICommandSequence* seq = CmdUtils::BeginAbortableCmdSeq();
        for (int k = 0; k < 8; ++k) {
            const int32 total = model->TotalLength();
            // a stays inside the story, but with len up to 5 a range can still run past the end
            // and be refused.
            const TextIndex a = static_cast<TextIndex>(rng() % static_cast<unsigned>(total));
            const int32 len = static_cast<int32>(rng() % 6);
            // Random edits, some refused (a range over the end): only the rollback below is checked.
            switch (rng() % 6) {
            case 0: (void)model->Insert(a, U"x\ry"); break;
            case 1: (void)model->Delete(a, len); break;
            case 2:
                (void)model->ApplyAttributes(a, len, *MakeList({{kTextAttrPointSizeBoss, 8.0 + rng() % 3}}),
                                             kCharAttrStrandBoss);
                break;
            case 3:
                (void)model->ApplyAttributes(a, len, *MakeList({{kTextAttrSpaceBeforeBoss, 1.0 + rng() % 2}}),
                                             kParaAttrStrandBoss);
                break;
            case 4: (void)model->ClearOverrides(a, len, {}, kCharAttrStrandBoss); break;
            default: (void)model->Replace(a, len, U"RR"); break;
            }
        }
        // Refused edits and accepted ones alike must leave no trace once the sequence is aborted.
        CmdUtils::AbortCommandSequence(seq);
        ASSERT_EQ(State(model), before) << "round " << round;
    }
}

// The edit-style dialog's rules panel: its rows, moving and deleting the chosen rule in the working copy, the
// buttons that follow the choice.
#include "DialogTestSupport.h"

#include "gui/dialogs/IntNodeID.h"

#include <map>

namespace corvane::test {
namespace {

using Mode = IEditPellixStyleData::DialogMode;
namespace RW = RulesPanelWidgets;

// Row of the dialog's panel list that brings up the rules panel; ShowRules selects it.
constexpr int32 kRulesRow = 1;

// What the rows say each rule kind finds.
std::string KindName(uint32 ruleClass) {
    // Built once on first call; the first test compares each row's find text against the name
    // stored here for that row's rule kind.
    static const std::map<uint32, std::string> names{
        {0xBA415, "Overset stories"},
        {0xBA416, "Unbalanced columns"},
        {0xBA417, "Runts"},
        {0xBA418, "Paragraphs with too few lines"},
        {0xBA419, "Paragraphs with too many lines"},
        {0xBA41A, "Paragraphs with the wrong number of lines"},
        {0xBA426, "Holes at column bottoms"},
        {0xBA427, "Short last columns"},
        {0xBA42B, "Widows and orphans of every kind"},
        {0xBA42C, "Keep violations"},
        {0xBA42F, "Widows and orphans in tables"},
        {0xBA430, "Widows and orphans in indexes"},
        {0xBA431, "Widows and orphans in paragraphs"},
        {0xBA432, "Widows and orphans in numbered lists"},
        {0xBA434, "Widows and orphans in tables of contents"}};
    const auto it = names.find(ruleClass);
    // A kind missing from the table gives a single space, so a row of such a kind passes only when
    // its find text is exactly one space.
    return it == names.end() ? " " : it->second;
}

class RulesPanelTest : public DialogTest {
public:
    // Every test starts from the kOneRunt document loaded here, and then opens the dialog on its
    // "[Default]" style.
    RulesPanelTest() { Load(kOneRunt); }
    // The working copy's rule kinds, in order.
    std::vector<uint32> Kinds() const {
        std::vector<uint32> kinds;
        InterfacePtr<IVessaStyle> working = Working();
        // When Working() yields null, the loop ends at once and the result is empty.
        for (int32 i = 0; working && i < working->GetPellixRuleCount(); ++i) {
            InterfacePtr<IPellixRule> rule(working->QueryNthPellixRule(i));
            kinds.push_back(Utils<IPellixPrivateUtils>()->GetRuleClassID(rule.get()).Get());
        }
        return kinds;
    }
    // Yields null when the rule list is not found or when node n has no widget; the tests use that
    // null to learn that a row does not exist.
    IPanelControlData* Row(int32 n) const {
        InterfacePtr<ITreeViewMgr> tree(fRobot.Find(RW::kRuleList), UseDefaultIID());
        InterfacePtr<IPanelControlData> row(tree ? tree->GetWidgetFromNode(IntNodeID::Create(n)) : nullptr,
                                            UseDefaultIID());
        return row.get();
    }
    std::string RowText(int32 n, WidgetID widget) const {
        IPanelControlData* row = Row(n);
        InterfacePtr<ITextControlData> text(row ? row->FindWidget(widget) : nullptr, UseDefaultIID());
        // "<missing>" marks a row or text widget that is not there, so a comparison can tell it
        // apart from a shown empty string.
        if (!text) return "<missing>";
        PMString s = text->GetString();
        s.Translate();
        return s.GetString();
    }
    // Five characters, '1' for enabled and '0' for disabled, in the order New, Edit, Delete, Move
    // Up, Move Down; for example "11101" is everything but Move Down.
    std::string ButtonsEnabled() const {
        std::string s;
        for (WidgetID b : {RW::kNewRule, RW::kEditRule, RW::kDeleteRule, RW::kMoveUp, RW::kMoveDown})
            s += fRobot.Find(b)->IsEnabled() ? '1' : '0';
        return s;
    }
    // A third rule for the working copy, of a kind the default style has not.
    void AddOversetRule() const {
        InterfacePtr<IPellixRule> rule(Utils<IPellixPrivateUtils>()->CreatePellixRuleDataHolder(
            kPellixRuleFixStoryOversetsBoss, UIDRef(), {}, UIDList(), 1, nullptr));
        // An ASSERT inside a void helper ends only the helper, not the test that called it.
        ASSERT_EQ(Working()->AddPellixRule(rule.get()), kSuccess);
    }
    void ShowRules() { ASSERT_TRUE(fRobot.SelectRow(kSelectableDialogListWidgetID, IntListNodeID::Create(kRulesRow))); }
};

TEST_F(RulesPanelTest, EveryRuleHasARowSayingWhatItFindsAndWhatItAdjusts) {
    OpenStyleDialog(Mode::kEditStyle, StyleNamed("[Default]"), [&](IDialog*) {
        ShowRules();
        const std::vector<uint32> kinds = Kinds();
        ASSERT_FALSE(kinds.empty());
        for (int32 n = 0; n < static_cast<int32>(kinds.size()); ++n) {
            SCOPED_TRACE(n);
            ASSERT_TRUE(Row(n));
            EXPECT_EQ(RowText(n, RW::kFindText), KindName(kinds[static_cast<size_t>(n)]));
            EXPECT_NE(RowText(n, RW::kFixText), "<missing>");
            EXPECT_NE(RowText(n, RW::kFixText), "");
        }
        // Asking for node kinds.size() finds no widget when the list has exactly one row per rule.
        EXPECT_FALSE(Row(static_cast<int32>(kinds.size()))) << "one row per rule";
        fRobot.Cancel();
    });
}

// The buttons say what they can do: New always, Edit and Delete with a rule chosen, Move Up and Move Down only
// where the chosen rule can move. A moved rule stays chosen.
TEST_F(RulesPanelTest, MovingTheChosenRuleKeepsItChosenAndTheEndsCannotMove) {
    // Each case chooses one of three rules, checks the buttons, then optionally presses one and
    // checks order, choice and buttons again.
    struct Case {
        const char* name;
        int32 chosen;
        const char* enabled;  // New, Edit, Delete, Move Up, Move Down, with the rule chosen
        WidgetID button;      // kInvalidWidgetID: nothing pressed
        // order[i] gives the old place of the rule now at place i; {0, 2, 1} means the second and
        // third rules swapped.
        std::vector<int32> order;  // the rules after, by their old places
        int32 chosenAfter;
        const char* enabledAfter;
    };
    // The first rule cannot move up (Move Up '0') and the last cannot move down (Move Down '0');
    // the two cases that press nothing only check this.
    const Case cases[] = {
        {"second down", 1, "11111", RW::kMoveDown, {0, 2, 1}, 2, "11110"},
        {"second up", 1, "11111", RW::kMoveUp, {1, 0, 2}, 0, "11101"},
        {"the first", 0, "11101", kInvalidWidgetID, {0, 1, 2}, 0, "11101"},
        {"the last", 2, "11110", kInvalidWidgetID, {0, 1, 2}, 2, "11110"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenStyleDialog(Mode::kEditStyle, StyleNamed("[Default]"), [&](IDialog*) {
            // Added before the panel is shown, so the list already holds three rules; the size
            // assert expects the default style to bring two.
            AddOversetRule();
            ShowRules();
            const std::vector<uint32> before = Kinds();
            ASSERT_EQ(before.size(), 3u);
            // With no row chosen, only New is enabled.
            EXPECT_EQ(ButtonsEnabled(), "10000") << "nothing chosen: only a new rule";
            ASSERT_TRUE(fRobot.SelectRow(RW::kRuleList, IntNodeID::Create(c.chosen)));
            EXPECT_EQ(ButtonsEnabled(), c.enabled);
            if (c.button.IsValid()) fRobot.Click(c.button);
            std::vector<uint32> expected = before;
            // For "second down": expected becomes {before[0], before[2], before[1]}.
            for (size_t i = 0; i < c.order.size(); ++i) expected[i] = before[static_cast<size_t>(c.order[i])];
            EXPECT_EQ(Kinds(), expected);
            InterfacePtr<ITreeViewController> list(fRobot.Find(RW::kRuleList), UseDefaultIID());
            EXPECT_TRUE(list->IsSelected(IntNodeID::Create(c.chosenAfter)));
            EXPECT_EQ(ButtonsEnabled(), c.enabledAfter);
            fRobot.Cancel();
        });
    }
}

TEST_F(RulesPanelTest, DeletingTakesTheChosenRuleOutOfTheWorkingCopyWithoutAsking) {
    const UIDRef style = StyleNamed("[Default]");
    // Snapshot of the stored style, compared after Cancel to show the deletes touched only the
    // working copy.
    const std::string stored = StateOf(style);
    std::vector<uint32> after;
    OpenStyleDialog(Mode::kEditStyle, style, [&](IDialog*) {
        ShowRules();
        std::vector<uint32> kinds = Kinds();
        ASSERT_TRUE(fRobot.SelectRow(RW::kRuleList, IntNodeID::Create(0)));
        fRobot.Click(RW::kDeleteRule);
        kinds.erase(kinds.begin());
        EXPECT_EQ(Kinds(), kinds);
        // Row 0 stays chosen, so Move Up is off, and Move Down is on only while at least two rules
        // remain.
        EXPECT_EQ(ButtonsEnabled(), kinds.size() > 1 ? "11101" : "11100")
            << "the first row, now the next rule, stays chosen";
        while (!Kinds().empty()) fRobot.Click(RW::kDeleteRule);
        EXPECT_FALSE(Row(0)) << "deleting the last rule leaves an empty list";
        EXPECT_EQ(ButtonsEnabled(), "10000");
        fRobot.Cancel();
    });
    EXPECT_EQ(StateOf(style), stored) << "cancel brings every rule back";
    OpenStyleDialog(Mode::kEditStyle, style, [&](IDialog*) {
        ShowRules();
        // Moving the second rule up swaps the first two rules; the order recorded before OK is
        // what the stored style must then hold.
        ASSERT_TRUE(fRobot.SelectRow(RW::kRuleList, IntNodeID::Create(1)));
        fRobot.Click(RW::kMoveUp);
        after = Kinds();
        fRobot.OK();
    });
    InterfacePtr<IVessaStyle> applied(style, UseDefaultIID());
    // The stored style must match the working copy in rule count and in each rule's kind, place by
    // place.
    ASSERT_EQ(applied->GetPellixRuleCount(), static_cast<int32>(after.size()));
    for (int32 i = 0; i < applied->GetPellixRuleCount(); ++i) {
        InterfacePtr<IPellixRule> rule(applied->QueryNthPellixRule(i));
        EXPECT_EQ(Utils<IPellixPrivateUtils>()->GetRuleClassID(rule.get()).Get(), after[static_cast<size_t>(i)])
            << "OK gives the style the order of the working copy";
    }
}

}  // namespace
}  // namespace corvane::test

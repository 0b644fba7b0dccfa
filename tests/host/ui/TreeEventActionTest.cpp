// Tree views rebuilt from their adapters, events of hosted widgets and the cursor, actions, menus and shortcuts.
#include "UITestSupport.h"

#include "app/ISession.h"
#include "ui/IActionComponent.h"
#include "ui/IEventHandler.h"
#include "ui/ITreeView.h"
#include "ui/IWidgetData.h"
#include "ui/Menus.h"
#include "ui/UserInput.h"

#include <cmath>
#include <string>

namespace uitest {
namespace {

namespace Input = host::ui::UserInput;
using TreeTest = UITest;
using EventTest = UITest;
using ActionTest = UITest;

// Collects the text of the kRowName widget inside each row, in row order; the tree's own panel
// data holds one child per row, and each row is expected to carry such a text widget.
std::vector<std::string> RowNames(IControlView* tree) {
    std::vector<std::string> names;
    InterfacePtr<IPanelControlData> rows(tree, IID_IPANELCONTROLDATA);
    for (int32 i = 0; i < rows->Length(); ++i) {
        InterfacePtr<IPanelControlData> row(rows->GetWidget(i), IID_IPANELCONTROLDATA);
        InterfacePtr<ITextControlData> name(row->FindWidget(kRowName), IID_ITEXTCONTROLDATA);
        names.push_back(name->GetString().GetString());
    }
    return names;
}

// The tree's current selection as its controller reports it, in the order the controller holds the
// nodes.
NodeIDList Selected(IControlView* tree) {
    NodeIDList items;
    InterfacePtr<ITreeViewController>(tree, IID_ITREEVIEWCONTROLLER)->GetSelectedItems(items);
    return items;
}

TEST_F(TreeTest, RowsAreBuiltFromTheAdapterWhenThePanelOpensAndRebuiltOnRequest) {
    ShowPanel();
    IControlView* tree = PanelWidget(kTree);
    // The fixture sets TreeItems() to alpha, beta and gamma, so the first build makes exactly
    // those three rows.
    EXPECT_EQ(RowNames(tree), (std::vector<std::string>{"alpha", "beta", "gamma"}));
    TreeItems() = {"one", "two"};
    EXPECT_EQ(RowNames(tree).size(), 3u) << "nothing changes until the tree is rebuilt";
    // Both forms of ChangeRoot rebuild the rows from TreeItems(); an empty list leaves a tree with
    // no rows.
    InterfacePtr<ITreeViewMgr>(tree, IID_ITREEVIEWMGR)->ChangeRoot(kTrue);
    EXPECT_EQ(RowNames(tree), (std::vector<std::string>{"one", "two"}));
    TreeItems().clear();
    InterfacePtr<ITreeViewMgr>(tree, IID_ITREEVIEWMGR)->ChangeRoot();
    EXPECT_TRUE(RowNames(tree).empty());
}

TEST_F(TreeTest, ClickingRowsSelectsThemAndASelectedNodeStaysSelectedWhileItHasARow) {
    ShowPanel();
    IControlView* tree = PanelWidget(kTree);
    size_t before = Log().size();
    // A plain SelectRow replaces the selection, while true as the third argument adds the row to
    // it; each of the two changes reaches the panel's observer once, hence two identical entries.
    ASSERT_TRUE(Input::SelectRow(tree, IntListNodeID::Create(2)));
    ASSERT_TRUE(Input::SelectRow(tree, IntListNodeID::Create(0), true));
    EXPECT_EQ(LogSince(before), (std::vector<std::string>{"panel 0x7f0b08 0x70090106", "panel 0x7f0b08 0x70090106"}));
    EXPECT_EQ(Selected(tree), (NodeIDList{IntListNodeID::Create(2), IntListNodeID::Create(0)})) << "in the order chosen";
    ASSERT_TRUE(Input::SelectRow(tree, IntListNodeID::Create(1)));
    EXPECT_EQ(Selected(tree), NodeIDList{IntListNodeID::Create(1)}) << "a plain click selects that row alone";
    // Dropping the last item removes "gamma", node 2; node 1 still has a row after the rebuild, so
    // it stays selected.
    TreeItems().pop_back();
    InterfacePtr<ITreeViewMgr>(tree, IID_ITREEVIEWMGR)->ChangeRoot();
    EXPECT_EQ(Selected(tree), NodeIDList{IntListNodeID::Create(1)});
    // The second pop removes "beta", node 1's row, so the rebuild drops it from the selection;
    // only node 0 is left, and node 5 never had a row.
    TreeItems().pop_back();
    InterfacePtr<ITreeViewMgr>(tree, IID_ITREEVIEWMGR)->ChangeRoot();
    EXPECT_TRUE(Selected(tree).empty()) << "the row went";
    EXPECT_FALSE(Input::SelectRow(tree, IntListNodeID::Create(5))) << "no such row";
}

TEST_F(TreeTest, ADoubleClickTheHostDoesNotHandleReachesTheRowsOwnHandler) {
    ShowPanel();
    // Node 1 is "beta"; the last entry comes from the row's own handler, so the double click
    // passed the host and reached the row.
    ASSERT_TRUE(Input::DoubleClickRow(PanelWidget(kTree), IntListNodeID::Create(1)));
    EXPECT_EQ(Log().back(), "row double click 1");
}

// The test tree is 100 points high and its rows 20: twelve rows reach 240, so it scrolls by up to 140.
TEST_F(TreeTest, ScrollingStaysBetweenTheTopAndTheLastRowAndFollowsRowsThatGo) {
    // Twelve items replace the fixture's three before the panel is shown, so its first build has
    // them all.
    TreeItems().clear();
    for (int i = 0; i < 12; ++i) TreeItems().push_back("row " + std::to_string(i));
    ShowPanel();
    IControlView* tree = PanelWidget(kTree);
    InterfacePtr<IScrollBarData> scroll(tree, IID_ISCROLLBARDATA);
    ASSERT_TRUE(scroll);
    // Twelve rows of 20 make 240 points in a 100-point view: 240 − 100 = 140.
    EXPECT_EQ(scroll->GetMaximumScrollPosition(), PMReal(140));
    EXPECT_EQ(scroll->GetScrollPosition(), PMReal(0));
    const struct {
        double asked, kept;
    } cases[] = {{60, 60}, {140, 140}, {141, 140}, {1e9, 140}, {-5, 0}, {std::nan(""), 0}, {75.5, 75.5},
                 {HUGE_VAL, 75.5}};
    // Each case starts from the position the one before left: finite requests are clamped into
    // 0..140 (141 and 1e9 give 140, −5 gives 0), NaN after −5 stays at 0, and an infinite request
    // leaves the 75.5 set just before it rather than clamping to 140.
    for (const auto& c : cases) {
        scroll->SetScrollPosition(c.asked);
        EXPECT_EQ(scroll->GetScrollPosition(), PMReal(c.kept)) << "asked " << c.asked;
    }
    // Row 11 lies 11 × 20 = 220 below the first row, and its window frame is read while the
    // position is still 75.5, with no scroll offset taken off.
    EXPECT_EQ(Input::WindowFrame(InterfacePtr<ITreeViewMgr>(tree, IID_ITREEVIEWMGR)
                                     ->GetWidgetFromNode(IntListNodeID::Create(11)))
                  .Top(),
              PMReal(200 + 220))
        << "rows keep their frames; only the view moves";

    // Rows going shrink the room to scroll: eight rows reach 160, the tree scrolls by 60 at most.
    TreeItems().resize(8);
    // Eight rows: 160 − 100 = 60, so the 75.5 left by the cases is clamped down to the new
    // maximum.
    InterfacePtr<ITreeViewMgr>(tree, IID_ITREEVIEWMGR)->ChangeRoot();
    EXPECT_EQ(scroll->GetMaximumScrollPosition(), PMReal(60));
    EXPECT_EQ(scroll->GetScrollPosition(), PMReal(60));
    // Refilling to twelve rows raises the maximum again, but the position stays at 60.
    TreeItems().resize(12, "again");
    InterfacePtr<ITreeViewMgr>(tree, IID_ITREEVIEWMGR)->ChangeRoot();
    EXPECT_EQ(scroll->GetScrollPosition(), PMReal(60)) << "rows coming back do not scroll the tree";
    // With no rows at all, the maximum and the position both fall to 0.
    InterfacePtr<ITreeViewMgr>(tree, IID_ITREEVIEWMGR)->ClearTree();
    EXPECT_EQ(scroll->GetMaximumScrollPosition(), PMReal(0));
    EXPECT_EQ(scroll->GetScrollPosition(), PMReal(0));

    // A tree taller than its rows never scrolls.
    TreeItems().resize(3);
    // Three rows make 60 points, less than the view, so the maximum is 0 and a request of 30 is
    // clamped to it.
    InterfacePtr<ITreeViewMgr>(tree, IID_ITREEVIEWMGR)->ChangeRoot();
    scroll->SetScrollPosition(30);
    EXPECT_EQ(scroll->GetScrollPosition(), PMReal(0));
}

TEST_F(TreeTest, NodesCompareByTypeThenValueAndCopyByCloning) {
    // a and b share a type and differ by value; u holds the same number 3 but is a UIDNodeID.
    const NodeID a = IntListNodeID::Create(3), b = IntListNodeID::Create(4), u = UIDNodeID::Create(UID(3));
    EXPECT_TRUE(a < b);
    EXPECT_FALSE(a == u) << "same number, other type";
    // Copying a NodeID clones the node it holds: the two compare equal by value, yet Get() shows
    // two objects.
    NodeID copy = a;
    EXPECT_EQ(copy, a);
    EXPECT_NE(copy.Get(), a.Get()) << "a copy is a clone";
    // NodeCast gives null for a node of another type and the typed node otherwise.
    EXPECT_EQ(NodeCast<UIDNodeID>(a), nullptr);
    EXPECT_EQ(NodeCast<IntListNodeID>(a)->Get(), 3);
    // A default NodeID holds no node, is invalid, and orders before any valid one.
    EXPECT_FALSE(NodeID().IsValid());
    EXPECT_TRUE(NodeID() < a);
}

TEST_F(EventTest, TheSliderTakesTheValueUnderTheMouseAndStepsWithTheArrowKeys) {
    ShowPanel();
    IControlView* slider = PanelWidget(kSlider);
    InterfacePtr<ISliderControlData> data(slider, IID_ISLIDERCONTROLDATA);
    // WindowFrame adds the group's offset to the slider's own frame, giving left 10 and top 140.
    const PMRect f = Input::WindowFrame(slider);
    EXPECT_EQ(f.Left(), PMReal(10)) << "the slider's frame, moved by its group's";
    EXPECT_EQ(f.Top(), PMReal(140));
    // The value follows the horizontal position across the frame: three quarters across gives 2.5,
    // and a drag left of the frame pins it at the minimum, −5.
    ASSERT_TRUE(Input::MouseDown(slider, PMPoint(f.Left() + f.Width() * 0.75, f.Top() + 5)));
    EXPECT_EQ(data->GetValue(), PMReal(2.5));
    ASSERT_TRUE(Input::MouseDrag(slider, PMPoint(f.Left() - 50, f.Top())));
    EXPECT_EQ(data->GetValue(), PMReal(-5)) << "beyond the left edge: the minimum";
    // From −5, Right and Up each step the value up, reaching −3 after the two presses; KeyDown
    // returns false for a key the slider does not handle.
    ASSERT_TRUE(Input::KeyDown(slider, VirtualKeys::kRightArrow));
    ASSERT_TRUE(Input::KeyDown(slider, VirtualKeys::kUpArrow));
    EXPECT_EQ(data->GetValue(), PMReal(-3));
    EXPECT_FALSE(Input::KeyDown(slider, 'x')) << "other keys are not the slider's";
}

TEST_F(EventTest, TheCursorFollowsTheHandlerUnderTheMouse) {
    ShowPanel();
    // The cursor manager is queried from the session, not from the panel.
    InterfacePtr<ICursorMgr> cursor(GetExecutionContextSession(), IID_ICURSORMGR);
    ASSERT_TRUE(cursor);
    // The cursor is the one named by the handler of the widget given: a hand over the slider, an
    // I-beam over the edit box; ResetCursor goes back to the arrow.
    cursor->SetCursorFromHandler(PanelWidget(kSlider));
    EXPECT_EQ(cursor->GetCursor(), ICursorMgr::kHandCursor);
    cursor->SetCursorFromHandler(PanelWidget(kEditBox));
    EXPECT_EQ(cursor->GetCursor(), ICursorMgr::kIBeamCursor);
    cursor->ResetCursor();
    EXPECT_EQ(cursor->GetCursor(), ICursorMgr::kArrowCursor);
}

TEST_F(EventTest, BackspaceErasesOneWholeCharacterOfWhatIsTyped) {
    ShowPanel();
    IControlView* box = PanelWidget(kEditBox);
    // The last character typed is a multi-byte one, and one Backspace removes all of it, leaving
    // "ab".
    ASSERT_TRUE(Input::Type(box, "ab\xC3\xA9"));
    const size_t before = Log().size();
    ASSERT_TRUE(Input::KeyDown(box, VirtualKeys::kBackspace));
    EXPECT_EQ(LogSince(before).size(), 0u) << "not committed yet";
    EXPECT_EQ(InterfacePtr<ITextControlData>(box, IID_ITEXTCONTROLDATA)->GetString().GetString(), "ab");
    // Backspace only edits the text; the panel's observer hears about it once, at Return.
    ASSERT_TRUE(Input::KeyDown(box, VirtualKeys::kReturn));
    EXPECT_EQ(LogSince(before), std::vector<std::string>{"panel 0x7f0b02 0x774"});
}

TEST_F(ActionTest, AnActionRunsOnlyWhenItsComponentEnablesIt) {
    // DoAction returns whether the action ran; only the enabled one does, so the log ends with a
    // single entry.
    EXPECT_TRUE(Input::DoAction(kEnabledAction));
    EXPECT_FALSE(Input::DoAction(kDisabledAction));
    EXPECT_FALSE(Input::DoAction(ActionID(0x7F0B4F))) << "no plug-in declares it";
    EXPECT_EQ(Log(), std::vector<std::string>{"action 0x7f0b40"});
    InterfacePtr<IActionManager> manager(GetExecutionContextSession(), IID_IACTIONMANAGER);
    // kDisabledAction is added marked enabled yet comes back disabled, since the update starts
    // from disabled and lets the plug-in's component decide.
    InterfacePtr<IActionStateList> list(CreateObject2<IActionStateList>(kActionStateListBoss));
    list->AddAction(kDisabledAction, IActionStateList::kEnabled);
    list->AddAction(kCheckedAction);
    manager->UpdateActionStates(nullptr, list);
    EXPECT_EQ(list->GetActionState(kDisabledAction), IActionStateList::kDisabled) << "every state starts disabled";
    // The component reports kCheckedAction as enabled and selected at once.
    EXPECT_EQ(list->GetActionState(kCheckedAction), IActionStateList::kEnabled | IActionStateList::kSelected);
    EXPECT_EQ(manager->GetActionName(kCheckedAction).GetString(), "0x7F0B00kCheckedNowKey")
        << "the component renamed it";
}

TEST_F(ActionTest, MenusListTheirItemsByPosition) {
    // Menus() lists the declared menus; only the test plug-in's kMenu is there, its items by
    // position: the first runs kEnabledAction, the second has a separator before it, the third can
    // be checked.
    const std::vector<host::ui::Menu> menus = host::ui::Menus();
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0].title.GetString(), kMenu);
    ASSERT_EQ(menus[0].items.size(), 3u);
    EXPECT_EQ(menus[0].items[0].action, kEnabledAction);
    EXPECT_TRUE(menus[0].items[1].separatorBefore);
    EXPECT_TRUE(menus[0].items[2].checkable);
}

TEST_F(ActionTest, AddingAShortcutIsIdempotentAndAKeyBelongsToOneActionPerContext) {
    InterfacePtr<IShortcutManager> shortcuts(GetExecutionContextSession(), IID_ISHORTCUTMANAGER);
    ASSERT_TRUE(shortcuts);
    const PMString context("DefaultContext");
    // Command, Shift and Option combine bitwise into 0x111.
    const int16 mods = ModifierKeys::kCommand | ModifierKeys::kShift | ModifierKeys::kOption;
    EXPECT_EQ(mods, 0x111);
    EXPECT_EQ(shortcuts->CountShortcuts(kEnabledAction), 1) << "the declared one";
    // Registering the same action, context, key and modifiers again succeeds without adding a
    // second entry.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(shortcuts->AddShortcut(kCheckedAction, context, ';', mods), kSuccess);
    EXPECT_EQ(shortcuts->CountShortcuts(kCheckedAction), 1) << "added three times, there once";
    EXPECT_EQ(shortcuts->GetActionForShortcut(context, ';', mods), kCheckedAction);
    // A key with its modifiers belongs to one action per context: giving it to kDisabledAction
    // takes it from kCheckedAction, which is left with none.
    EXPECT_EQ(shortcuts->AddShortcut(kDisabledAction, context, ';', mods), kSuccess);
    EXPECT_EQ(shortcuts->GetActionForShortcut(context, ';', mods), kDisabledAction) << "the key moved";
    EXPECT_EQ(shortcuts->CountShortcuts(kCheckedAction), 0);
    // An unknown context and an action no plug-in declares are both refused with kFailure.
    EXPECT_EQ(shortcuts->AddShortcut(kCheckedAction, PMString("NoSuchContext"), ';', mods), kFailure);
    EXPECT_EQ(shortcuts->AddShortcut(ActionID(0x7F0B4F), context, ';', mods), kFailure);
    // Command-T is kEnabledAction's declared shortcut, so pressing it runs that action; without
    // Command it matches nothing, and the log keeps that single entry.
    EXPECT_TRUE(Input::PressShortcut('T', ModifierKeys::kCommand));
    EXPECT_FALSE(Input::PressShortcut('T', ModifierKeys::kNone));
    EXPECT_EQ(Log(), std::vector<std::string>{"action 0x7f0b40"});
}

}  // namespace
}  // namespace uitest

// The panel's buttons: which are enabled for what is selected, and each press taking exactly one road.
#include "PanelTestSupport.h"

#include "model/interfaces/IVessaFitTypeSuite.h"

#include "app/ISession.h"
#include "ui/IActionComponent.h"

#include <functional>

namespace corvane::test {
namespace {

class PanelButtonsTest : public PanelTest {
public:
    static std::string EnabledOf(std::initializer_list<WidgetID> widgets) {
        std::string s;
        for (WidgetID w : widgets) s += Enabled(w) ? '1' : '0';
        return s;
    }
    static bool ItemEnabled(int32 item) {
        InterfacePtr<IDropDownListController> scopes(Widget(W::kScopeDropDown), UseDefaultIID());
        return scopes->IsItemEnabled(item);
    }
};

TEST_F(PanelButtonsTest, WithoutADocumentOnlyTheStyleButtonsWork) {
    ShowPanel();
    EXPECT_EQ(EnabledOf({W::kStyleDropDown, W::kScopeDropDown, W::kFindNext, W::kFindPrevious, W::kFixFindNext,
                         W::kFixFindPrevious, W::kFixAll, W::kFindAll, W::kFixFound, W::kRemoveChanges, W::kSlider}),
              "00000000000");
    EXPECT_EQ(EnabledOf({W::kNewStyle, W::kEditStyle, W::kDeleteStyle}), "111");
}

TEST_F(PanelButtonsTest, TheWidgetsFollowWhatIsSelected) {
    Load(kOneRunt);
    ShowPanel();
    struct Case {
        const char* name;
        std::function<void(PanelButtonsTest&)> select;
        const char* sliderAndBox;    // slider, edit box
        bool endOfStory, selection;  // scope items 2 and 3
        // style, scope, fix all, fix next, fix previous, find all, remove, find next, find previous
        const char* searching;
        const char* fixingFound;  // fix found
    };
    const Case cases[] = {
        {"nothing", [](auto& t) { t.Selection()->DeselectAll(); }, "00", false, false, "111111111", "0"},
        {"caret", [](auto& t) { t.SelectText(RangeData(3)); }, "11", true, false, "111111111", "0"},
        {"range", [](auto& t) { t.SelectText(RangeData(3, 9)); }, "11", true, true, "111111111", "0"},
        // A step search leaves violations to fix.
        {"found",
         [](auto& t) {
             t.SelectText(RangeData(0));
             InterfacePtr<IVessaFitTypeSuite> suite(t.Selection(), UseDefaultIID());
             int32 result = -1;
             (void)suite->SelectNextRuleViolation(t.CurrentStyle().get(), UIDRef(), IPellixRuleRunner::kForward,
                                                  IPellixRuleRunner::kStoryScope, result);
             ASSERT_EQ(result, kSuccess);
         },
         "11", true, true, "111111111", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.select(*this);
        EXPECT_EQ(EnabledOf({W::kSlider, W::kSliderEditBox}), c.sliderAndBox);
        EXPECT_EQ(ItemEnabled(2), c.endOfStory);
        EXPECT_EQ(ItemEnabled(3), c.selection);
        EXPECT_EQ(EnabledOf({W::kStyleDropDown, W::kScopeDropDown, W::kFixAll, W::kFixFindNext, W::kFixFindPrevious,
                             W::kFindAll, W::kRemoveChanges, W::kFindNext, W::kFindPrevious}),
                  c.searching);
        EXPECT_EQ(EnabledOf({W::kFixFound}), c.fixingFound);
        EXPECT_EQ(EnabledOf({W::kNewStyle, W::kEditStyle, W::kDeleteStyle}), "111");
    }
}

// A press reaches one observer only. A second road would search or fix again: another undo step, more of the
// runner's notifications, or an end-of-scope question nobody expects. Each row is what one call of the
// button's road gives: a search notifies once, fix all once more for its batch; the style buttons work on a
// style of the document's own, since the default style cannot be deleted.
TEST_F(PanelButtonsTest, EachPressTakesOneRoad) {
    struct Case {
        WidgetID button;
        const char* name;
        int32 caret;         // where the caret stands before the press
        bool foundFirst;     // a step search has found the violation before the press
        CAlert::AlertKind kind;
        const char* alert;   // the one alert the press shows, or nullptr
        int16 answer;
        int32 undoSteps;     // steps the press adds to the undo history
        int32 notifications; // the runner's notifications during the press
    };
    constexpr int32 kEnd = 170;  // behind the story's text
    // With the one violation fixed, nothing is left to go on to: the search says it is finished.
    constexpr const char* kFinishedStory = "0x10BA00kFinishedSearchingStoryStringKey";
    const Case cases[] = {
        {W::kFindNext, "find next", 0, false, CAlert::kQuestion, nullptr, 1, 0, 1},
        {W::kFindPrevious, "find previous", kEnd, false, CAlert::kQuestion, nullptr, 1, 0, 1},
        {W::kFindAll, "find all", 0, false, CAlert::kQuestion, nullptr, 1, 0, 1},
        {W::kFixFindNext, "fix and find next", 0, true, CAlert::kInformation, kFinishedStory, 1, 1, 1},
        // The fix, the search of what is left in the story with its footnotes and cells, the step to it.
        {W::kFixAll, "fix all", 0, false, CAlert::kInformation, kFinishedStory, 1, 1, 3},
        {W::kFixFindPrevious, "fix and find previous", 0, true, CAlert::kInformation, kFinishedStory, 1, 1, 1},
        {W::kFixFound, "fix found", 0, true, CAlert::kQuestion, nullptr, 1, 1, 1},
        {W::kNextOverset, "next overset", 0, false, CAlert::kInformation, "0x10BA00kVessaGuiEndOfStoryReachedStringKey", 1, 0, 0},
        {W::kRemoveChanges, "remove changes", 0, false, CAlert::kWarning, "0x10BA00kShouldRemovePellixChangesFromStoryKey", 1, 0, 0},
        {W::kDeleteStyle, "delete style", 0, false, CAlert::kQuestion, nullptr, 1, 1, 0},
        {W::kNewStyle, "new style", 0, false, CAlert::kQuestion, nullptr, 1, 0, 0},
        {W::kEditStyle, "edit style", 0, false, CAlert::kQuestion, nullptr, 1, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(kOneRunt);
        ShowPanel();
        ScriptedAlerts alerts;
        SelectText(RangeData(0));
        ASSERT_TRUE(Choose(W::kScopeDropDown, 1));
        SelectText(RangeData(c.caret));
        if (c.button == W::kDeleteStyle) {
            UIDRef made;
            ASSERT_EQ(Facade()->CreatePellixStyle(PMString("Tight"), DocWorkspace().get(), &made), kSuccess);
            ASSERT_TRUE(Choose(W::kStyleDropDown, ItemIndex(W::kStyleDropDown, "Tight")));
            ASSERT_EQ(CurrentStyle()->GetName(), PMString("Tight"));
        }
        if (c.foundFirst) {
            InterfacePtr<IVessaFitTypeSuite> suite(Selection(), UseDefaultIID());
            int32 result = -1;
            (void)suite->SelectNextRuleViolation(CurrentStyle().get(), UIDRef(), IPellixRuleRunner::kForward,
                                                 IPellixRuleRunner::kStoryScope, result);
            ASSERT_EQ(result, kSuccess);
        }
        InterfacePtr<ISubject> document(fBuilt.document, UseDefaultIID());
        InterfacePtr<CountingObserver> counter = MakeCountingObserver();
        document->AttachObserver(counter.get(), IID_IPELLIXRULERUNNER);
        if (c.alert) alerts.Expect(c.kind, c.alert, c.answer);
        const int32 depth = CmdUtils::GetUndoDepth();
        ASSERT_TRUE(Click(c.button));
        document->DetachObserver(counter.get(), IID_IPELLIXRULERUNNER);
        EXPECT_EQ(CmdUtils::GetUndoDepth() - depth, c.undoSteps);
        EXPECT_EQ(counter->heard, c.notifications);
        EXPECT_EQ(alerts.Shown().size(), c.alert ? 1u : 0u);
    }
}

// The panel gives its two highlight actions their shortcuts on every notification it hears: each keeps one, and
// the shortcut runs its action.
TEST_F(PanelButtonsTest, TheHighlightShortcutsAreGivenOnce) {
    Load(kOneRunt);
    ShowPanel();
    for (int32 at : {3, 9, 60, 0}) SelectText(RangeData(at));
    InterfacePtr<IShortcutManager> shortcuts(GetExecutionContextSession(), UseDefaultIID());
    ASSERT_TRUE(shortcuts);
    for (ActionID action : {kToggleShowChangesActionID, kToggleShowRiversActionID})
        EXPECT_EQ(shortcuts->CountShortcuts(action), 1) << action.Get();
    const bool16 shown = Prefs()->GetShouldShowPellixChanges();
    ASSERT_TRUE(host::ui::UserInput::PressShortcut(';', 0x111));
    EXPECT_NE(Prefs()->GetShouldShowPellixChanges(), shown);
}

}  // namespace
}  // namespace corvane::test

// The fitting panel's layout: the two folding sections, the detail levels, the style list's order and the scope
// drop-down's mapping to the runner's scopes.
#include "PanelTestSupport.h"

#include "objmodel/IDataBase.h"
#include "ui/UserInput.h"

#include <algorithm>
#include <functional>

namespace corvane::test {
namespace {

class PanelLayoutTest : public PanelTest {
public:
    void SetUp() override {
        Load(kOneRunt);
        ShowPanel();
    }
};

TEST_F(PanelLayoutTest, TheSectionsFoldAndTheGroupsBelowFollow) {
    struct Case {
        bool upperCollapsed, lowerCollapsed;
        double searchTop, resultsTop, height;
    };
    const Case cases[] = {{false, false, 312, 427, 471},
                          {true, false, 122, 237, 281},
                          {false, true, 312, 352, 396},
                          {true, true, 122, 162, 206}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.upperCollapsed) + " " + std::to_string(c.lowerCollapsed));
        // A section's toggle that shows is the one the user can click: collapse while expanded, expand while not.
        if (Visible(W::kUpperCollapse) != !c.upperCollapsed) {
            ASSERT_TRUE(Click(c.upperCollapsed ? W::kUpperCollapse : W::kUpperExpand));
        }
        if (Visible(W::kLowerCollapse) != !c.lowerCollapsed) {
            ASSERT_TRUE(Click(c.lowerCollapsed ? W::kLowerCollapse : W::kLowerExpand));
        }
        EXPECT_EQ(Top(W::kSearchGroup), c.searchTop);
        EXPECT_EQ(Top(W::kResultsGroup), c.resultsTop);
        EXPECT_EQ(Height(W::kPanel), c.height);
        EXPECT_EQ(Widget(W::kPanel)->GetFrame().Width(), 254);
        EXPECT_EQ(Visible(W::kUpperContent), !c.upperCollapsed);
        EXPECT_EQ(Visible(W::kUpperValues), !c.upperCollapsed);
        EXPECT_EQ(Visible(W::kUpperCollapse), !c.upperCollapsed);
        EXPECT_EQ(Visible(W::kUpperExpand), c.upperCollapsed);
        EXPECT_EQ(Visible(W::kLowerContent), !c.lowerCollapsed);
        EXPECT_EQ(Visible(W::kLowerCollapse), !c.lowerCollapsed);
        EXPECT_EQ(Visible(W::kLowerExpand), c.lowerCollapsed);
    }
}

TEST_F(PanelLayoutTest, EveryShowingStartsWithTheUpperSectionFoldedAndTheLowerOpen) {
    ASSERT_TRUE(Click(W::kUpperExpand));
    ASSERT_TRUE(Click(W::kLowerCollapse));
    Utils<IPanelMgr>()->HidePanelByWidgetID(W::kPanel);
    ShowPanel();
    EXPECT_EQ(Height(W::kPanel), 281);
    EXPECT_TRUE(Visible(W::kUpperExpand));
    EXPECT_TRUE(Visible(W::kLowerCollapse));
}

TEST_F(PanelLayoutTest, DetailLevelsRotateBetweenTwoAndOne) {
    InterfacePtr<IPanelDetailController> levels(Widget(W::kPanel), UseDefaultIID());
    ASSERT_TRUE(levels);
    EXPECT_EQ(levels->GetNumDetailLevels(), 2);
    EXPECT_EQ(levels->GetDefaultDetailLevel(), 2);
    EXPECT_EQ(levels->GetDetailLevel(), 2);
    levels->RotateDetailLevel();
    EXPECT_EQ(levels->GetDetailLevel(), 1);
    EXPECT_EQ(Height(W::kPanel), 206);
    EXPECT_EQ(Top(W::kSearchGroup), 122);
    EXPECT_EQ(Top(W::kResultsGroup), 162);
    EXPECT_FALSE(Visible(W::kUpperContent) || Visible(W::kUpperValues) || Visible(W::kLowerContent));
    EXPECT_TRUE(Visible(W::kLowerExpand));
    EXPECT_FALSE(Visible(W::kLowerCollapse));

    // Level 2 shows both sections as their toggles expand them: the groups below move down by their heights,
    // and each section's toggle is the one that folds it.
    levels->RotateDetailLevel();
    EXPECT_EQ(levels->GetDetailLevel(), 2);
    EXPECT_EQ(Height(W::kPanel), 471);
    EXPECT_EQ(Top(W::kSearchGroup), 312);
    EXPECT_EQ(Top(W::kResultsGroup), 427);
    EXPECT_TRUE(Visible(W::kUpperContent) && Visible(W::kUpperValues) && Visible(W::kLowerContent));
    EXPECT_TRUE(Visible(W::kUpperCollapse) && Visible(W::kLowerCollapse));
    EXPECT_FALSE(Visible(W::kUpperExpand) || Visible(W::kLowerExpand));

    // The panel has two levels: any other is ignored, at either level.
    for (int16 level : {2, 1}) {
        levels->ShowDetailLevel(level);
        const PMReal height = Height(W::kPanel);
        for (int16 ignored : {0, 3, -1}) {
            SCOPED_TRACE(std::to_string(level) + ", then " + std::to_string(ignored));
            levels->ShowDetailLevel(ignored);
            EXPECT_EQ(levels->GetDetailLevel(), level);
            EXPECT_EQ(Height(W::kPanel), height);
            EXPECT_EQ(Visible(W::kUpperContent), level == 2);
        }
    }
}

// No two widgets that show overlap, at any detail level and in any state of the section toggles: the groups below
// a section that shows always stand below it.
TEST_F(PanelLayoutTest, NoTwoVisibleWidgetsOverlap) {
    // The widgets that show, each a leaf of the widget tree (a group's frame holds its children).
    const auto shownLeaves = [] {
        std::vector<IControlView*> leaves;
        std::function<void(IPanelControlData*)> walk = [&](IPanelControlData* panel) {
            for (int32 i = 0; i < panel->Length(); ++i) {
                IControlView* widget = panel->GetWidget(i);
                if (!widget || !widget->IsVisible()) continue;
                InterfacePtr<IPanelControlData> children(widget, UseDefaultIID());
                if (children && children->Length() > 0 && !InterfacePtr<IDropDownListController>(widget, UseDefaultIID()))
                    walk(children.get());
                else
                    leaves.push_back(widget);
            }
        };
        InterfacePtr<IPanelControlData> root(Widget(W::kPanel), UseDefaultIID());
        walk(root.get());
        return leaves;
    };
    const auto expectNoOverlap = [&](const std::string& state) {
        SCOPED_TRACE(state);
        const std::vector<IControlView*> leaves = shownLeaves();
        ASSERT_GT(leaves.size(), 10u);
        const PMReal bottom = Height(W::kPanel);
        for (size_t a = 0; a < leaves.size(); ++a) {
            const PMRect fa = host::ui::UserInput::WindowFrame(leaves[a]);
            const PMRect panel = host::ui::UserInput::WindowFrame(Widget(W::kPanel));
            EXPECT_LE(fa.Bottom() - panel.Top(), bottom) << leaves[a]->GetWidgetID().Get() << " below the panel";
            for (size_t b = a + 1; b < leaves.size(); ++b) {
                const PMRect fb = host::ui::UserInput::WindowFrame(leaves[b]);
                const bool apart = fa.Right() <= fb.Left() || fb.Right() <= fa.Left() || fa.Bottom() <= fb.Top() ||
                                   fb.Bottom() <= fa.Top();
                EXPECT_TRUE(apart) << std::hex << leaves[a]->GetWidgetID().Get() << " and "
                                   << leaves[b]->GetWidgetID().Get();
            }
        }
    };
    InterfacePtr<IPanelDetailController> levels(Widget(W::kPanel), UseDefaultIID());
    expectNoOverlap("as the panel opens");
    for (int16 level : {2, 1, 2}) {
        levels->ShowDetailLevel(level);
        expectNoOverlap("detail level " + std::to_string(level));
        for (WidgetID toggle : {W::kUpperCollapse, W::kUpperExpand, W::kLowerCollapse, W::kLowerExpand,
                                W::kUpperCollapse, W::kUpperExpand}) {
            if (!Visible(toggle)) continue;
            ASSERT_TRUE(Click(toggle));
            expectNoOverlap("detail level " + std::to_string(level) + ", then toggle " + std::to_string(toggle.Get()));
        }
    }
}

TEST_F(PanelLayoutTest, TheStyleListPutsBracketedNamesFirstAndKeepsNamesThatDifferInCase) {
    for (const char* name : {"beta", "alpha", "Alpha", "Gamma"}) {
        UIDRef made;
        ASSERT_EQ(Facade()->CreatePellixStyle(PMString(name), DocWorkspace().get(), &made), kSuccess) << name;
    }
    // The list follows the style commands after they are done.
    std::vector<std::string> ours;
    for (const std::string& item : Items(W::kStyleDropDown))
        if (item == "[Default]" || item == "beta" || item == "alpha" || item == "Alpha" || item == "Gamma")
            ours.push_back(item);
    EXPECT_EQ(ours, (std::vector<std::string>{"[Default]", "Alpha", "alpha", "beta", "Gamma"}));
    EXPECT_EQ(Items(W::kStyleDropDown).front(), "[Default]");
    // A style made through the facade becomes current: the list chooses it.
    EXPECT_EQ(Chosen(W::kStyleDropDown), ItemIndex(W::kStyleDropDown, "Gamma"));
}

TEST_F(PanelLayoutTest, ChoosingAStyleMakesItCurrent) {
    UIDRef made;
    ASSERT_EQ(Facade()->CreatePellixStyle(PMString("Tight"), DocWorkspace().get(), &made), kSuccess);
    SelectText(RangeData(3));
    const auto items = Items(W::kStyleDropDown);
    const auto tight = std::find(items.begin(), items.end(), "Tight");
    ASSERT_NE(tight, items.end());
    ASSERT_TRUE(Choose(W::kStyleDropDown, static_cast<int32>(tight - items.begin())));
    EXPECT_EQ(CurrentStyle()->GetName(), PMString("Tight"));
}

TEST_F(PanelLayoutTest, TheScopeItemsStandForTheRunnersScopes) {
    // Stored scope -> item shown when the panel opens; out-of-range scopes show the document.
    const std::pair<int32, int32> shown[] = {{2, 0}, {1, 1}, {3, 2}, {4, 3}, {0, 0}, {5, 0}, {-1, 0}};
    for (auto [scope, item] : shown) {
        Utils<IPanelMgr>()->HidePanelByWidgetID(W::kPanel);
        Prefs()->SetSearchScope(scope);
        SelectText(RangeData(60, 70));  // with text, every scope can be chosen
        ShowPanel();
        EXPECT_EQ(Chosen(W::kScopeDropDown), item) << "scope " << scope;
    }
    // Item chosen -> scope stored (end of story and selection need text, the selection a highlighted range).
    SelectText(RangeData(60, 70));
    const std::pair<int32, int32> stored[] = {{1, 1}, {2, 3}, {3, 4}, {0, 2}};
    for (auto [item, scope] : stored) {
        ASSERT_TRUE(Choose(W::kScopeDropDown, item));
        EXPECT_EQ(Prefs()->GetSearchScope(), scope) << "item " << item;
    }
}

// Without text the drop-down shows the document, the only scope that can be searched then, and a caret moves it
// from the selection to the story; the stored scope stays the user's choice (a change of the selection is no
// change of the document), and the drop-down shows it again as soon as the selection can take it (a drag starts
// with a caret; a click off the text and back), unless a search ran in the scope shown meanwhile: a search that
// selects what it found searches the same scope when asked again.
TEST_F(PanelLayoutTest, WithoutTextTheScopeFallsBackAndTheChosenOneComesBack) {
    SelectText(RangeData(60, 70));
    ASSERT_TRUE(Choose(W::kScopeDropDown, 3));
    InterfacePtr<IDropDownListController> scopes(Widget(W::kScopeDropDown), UseDefaultIID());
    EXPECT_TRUE(scopes->IsItemEnabled(2) && scopes->IsItemEnabled(3));
    const int32 depth = CmdUtils::GetUndoDepth();
    Selection()->DeselectAll();
    EXPECT_EQ(Chosen(W::kScopeDropDown), 0);
    EXPECT_FALSE(scopes->IsItemEnabled(2));
    EXPECT_FALSE(scopes->IsItemEnabled(3));
    EXPECT_EQ(Prefs()->GetSearchScope(), IPellixRuleRunner::kSelectionScope);
    SelectText(RangeData(60, 62));
    EXPECT_EQ(Chosen(W::kScopeDropDown), 3);
    SelectText(RangeData(60));  // a drag starts with a caret: the story, the nearest the selection can take
    EXPECT_EQ(Chosen(W::kScopeDropDown), 1);
    SelectText(RangeData(60, 64));  // and goes on: the selection again
    EXPECT_EQ(Chosen(W::kScopeDropDown), 3);
    EXPECT_EQ(Prefs()->GetSearchScope(), IPellixRuleRunner::kSelectionScope);
    EXPECT_EQ(CmdUtils::GetUndoDepth(), depth) << "showing the scope stores nothing";

    // The story chosen; off the text and back into it.
    ASSERT_TRUE(Choose(W::kScopeDropDown, 1));
    Selection()->DeselectAll();
    EXPECT_EQ(Chosen(W::kScopeDropDown), 0);
    SelectText(RangeData(5));
    EXPECT_EQ(Chosen(W::kScopeDropDown), 1);

    // A search in the document shown without text: what it selects is searched in the document again; what the
    // user selects afterwards shows the chosen scope again.
    Selection()->DeselectAll();
    ASSERT_EQ(Chosen(W::kScopeDropDown), 0);
    ScriptedAlerts alerts;
    ASSERT_TRUE(Click(W::kFindNext));
    ASSERT_EQ(Selection()->GetSelectionKind(), ISelectionManager::kTextSelected);
    EXPECT_EQ(Chosen(W::kScopeDropDown), 0);
    EXPECT_EQ(Prefs()->GetSearchScope(), IPellixRuleRunner::kStoryScope);
    SelectText(RangeData(5));
    EXPECT_EQ(Chosen(W::kScopeDropDown), 1);

    // The selection chosen, a caret (the story shown), a search in the story: a range the user selects then is the
    // selection again.
    SelectText(RangeData(60, 70));
    ASSERT_TRUE(Choose(W::kScopeDropDown, 3));
    SelectText(RangeData(60));
    ASSERT_EQ(Chosen(W::kScopeDropDown), 1);
    ASSERT_TRUE(Click(W::kFindNext));
    SelectText(RangeData(60, 64));
    EXPECT_EQ(Chosen(W::kScopeDropDown), 3);
}

// A document whose stored scope needs text opens as it was saved: the drop-down shows the document while nothing is
// selected, with no step to undo and no change to save.
TEST_F(PanelLayoutTest, ADocumentOpensWithItsStoredScopeUnchanged) {
    for (int32 stored : {IPellixRuleRunner::kSelectionScope, IPellixRuleRunner::kStoryScope}) {
        SCOPED_TRACE("scope " + std::to_string(stored));
        Utils<IPanelMgr>()->HidePanelByWidgetID(W::kPanel);
        Prefs()->SetSearchScope(stored);
        fDB->SetModified(kFalse);
        Selection()->DeselectAll();
        const int32 depth = CmdUtils::GetUndoDepth();
        ShowPanel();
        EXPECT_EQ(Chosen(W::kScopeDropDown), 0);
        EXPECT_TRUE(Enabled(W::kFindAll)) << "the document it shows can be searched";
        EXPECT_EQ(Prefs()->GetSearchScope(), stored);
        EXPECT_EQ(CmdUtils::GetUndoDepth(), depth);
        EXPECT_FALSE(fDB->IsModified());
    }
    // Shown with text selected, the panel shows the stored scope.
    Utils<IPanelMgr>()->HidePanelByWidgetID(W::kPanel);
    SelectText(RangeData(60, 70));
    ShowPanel();
    EXPECT_EQ(Chosen(W::kScopeDropDown), 1);
    EXPECT_FALSE(fDB->IsModified());
}

// An undo or redo that leaves the stored scope as it was (a change of the text) leaves the drop-down as the user last
// saw it. A document opened with nothing selected shows the document, and its stored scope once text is selected.
TEST_F(PanelLayoutTest, UndoOfATextChangeLeavesTheScopeShown) {
    Utils<IPanelMgr>()->HidePanelByWidgetID(W::kPanel);
    Prefs()->SetSearchScope(IPellixRuleRunner::kStoryScope);
    Selection()->DeselectAll();
    ShowPanel();
    ASSERT_EQ(Chosen(W::kScopeDropDown), 0);
    SelectText(RangeData(60, 70));
    ASSERT_EQ(Chosen(W::kScopeDropDown), 1);
    ASSERT_EQ(Apply(0, 10, {{kTextAttrTrackingBoss, -0.02}}, kCharAttrStrandBoss), kSuccess);
    ASSERT_EQ(CmdUtils::Undo(), kSuccess);
    EXPECT_EQ(Chosen(W::kScopeDropDown), 1);
    ASSERT_EQ(CmdUtils::Redo(), kSuccess);
    EXPECT_EQ(Chosen(W::kScopeDropDown), 1);
    EXPECT_EQ(Prefs()->GetSearchScope(), IPellixRuleRunner::kStoryScope);
}

// The fallback to the document stores nothing by itself: a scope that needs text, chosen with none selected, is
// shown as the document at once and leaves no step to undo; and undo and redo of a scope choice take the
// drop-down along, once each, without a new step (which would lose the redo and never empty the undo list).
TEST_F(PanelLayoutTest, TheScopeChoiceAndItsUndoMakeOneStepEach) {
    Selection()->DeselectAll();
    const int32 depth = CmdUtils::GetUndoDepth();
    fDB->SetModified(kFalse);
    ASSERT_TRUE(Choose(W::kScopeDropDown, 1));
    EXPECT_EQ(Chosen(W::kScopeDropDown), 0);
    EXPECT_EQ(Prefs()->GetSearchScope(), IPellixRuleRunner::kDocumentScope);
    EXPECT_EQ(CmdUtils::GetUndoDepth(), depth);
    EXPECT_FALSE(fDB->IsModified());

    for (bool textSelectedAtUndo : {true, false}) {
        SCOPED_TRACE(textSelectedAtUndo ? "text selected" : "nothing selected");
        SelectText(RangeData(60, 70));
        const int32 before = CmdUtils::GetUndoDepth();
        ASSERT_TRUE(Choose(W::kScopeDropDown, 1));
        ASSERT_EQ(Prefs()->GetSearchScope(), IPellixRuleRunner::kStoryScope);
        if (!textSelectedAtUndo) Selection()->DeselectAll();  // shows the document, stores nothing
        ASSERT_EQ(CmdUtils::GetUndoDepth(), before + 1);
        ASSERT_EQ(CmdUtils::Undo(), kSuccess);
        EXPECT_EQ(CmdUtils::GetUndoDepth(), before);
        EXPECT_TRUE(CmdUtils::CanRedo());
        EXPECT_EQ(Prefs()->GetSearchScope(), IPellixRuleRunner::kDocumentScope);
        EXPECT_EQ(Chosen(W::kScopeDropDown), 0);
        // Redone, the story comes back where text is selected.
        SelectText(RangeData(60, 70));
        ASSERT_EQ(CmdUtils::Redo(), kSuccess);
        EXPECT_EQ(Prefs()->GetSearchScope(), IPellixRuleRunner::kStoryScope);
        EXPECT_EQ(Chosen(W::kScopeDropDown), 1);
        EXPECT_EQ(CmdUtils::GetUndoDepth(), before + 1);
        ASSERT_TRUE(Choose(W::kScopeDropDown, 0));
    }
}

// Attaching and detaching take each widget on its own: a widget the observer already hears (or no longer
// hears) keeps neither the widgets after it from being heard nor their attachments from being left.
TEST_F(PanelLayoutTest, EachWidgetIsAttachedAndDetachedOnItsOwn) {
    InterfacePtr<IObserver> panel(Widget(W::kPanel), UseDefaultIID());
    InterfacePtr<ISubject> styles(Widget(W::kStyleDropDown), UseDefaultIID());
    ASSERT_TRUE(panel && styles);
    // The first widget of the attach order is left by hand: hiding the panel must still leave the others (a
    // leftover attachment fails the test when the panel closes).
    styles->DetachObserver(panel.get(), IID_ISTRINGLISTCONTROLDATA);
    Utils<IPanelMgr>()->HidePanelByWidgetID(W::kPanel);
    ShowPanel();
    // Heard again, from the first widget of the order to the last (the scope drop-down).
    InterfacePtr<IObserver> shown(Widget(W::kPanel), UseDefaultIID());
    InterfacePtr<ISubject> shownStyles(Widget(W::kStyleDropDown), UseDefaultIID());
    EXPECT_TRUE(shownStyles->IsAttached(shown.get(), IID_ISTRINGLISTCONTROLDATA));
    SelectText(RangeData(60, 70));
    ASSERT_TRUE(Choose(W::kScopeDropDown, 1));
    EXPECT_EQ(Prefs()->GetSearchScope(), IPellixRuleRunner::kStoryScope);
}

// When the preferences refuse the chosen scope, the drop-down shows the stored one again and the runner keeps
// what it found.
TEST_F(PanelLayoutTest, ARefusedScopeLeavesTheStoredOneAndTheRunnersResults) {
    SelectText(RangeData(0));
    ASSERT_TRUE(Choose(W::kScopeDropDown, 1));
    ASSERT_TRUE(Click(W::kFindNext));
    const int32 found = Runner()->GetAllRuleViolationCount();
    ASSERT_GT(found, 0);
    // A colour that names no swatch, set behind the commands' back: the facade refuses the whole set.
    const UID colour = Prefs()->GetTightenedBackgroundColor();
    Prefs()->SetTightenedBackgroundColor(kInvalidUID);
    ASSERT_TRUE(Choose(W::kScopeDropDown, 0));
    EXPECT_EQ(Chosen(W::kScopeDropDown), 1);
    EXPECT_EQ(Prefs()->GetSearchScope(), IPellixRuleRunner::kStoryScope);
    EXPECT_EQ(Runner()->GetAllRuleViolationCount(), found);
    EXPECT_NE(Text(W::kDescription), "");
    Prefs()->SetTightenedBackgroundColor(colour);
}

}  // namespace
}  // namespace corvane::test

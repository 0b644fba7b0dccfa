// The fitting panel's search road end to end: choosing a style and a scope, stepping to a violation with its
// description and recommended fix, fixing it, the end-of-scope question, removing the changes; the buttons that
// need a chosen style.
#include "PanelTestSupport.h"

#include "model/interfaces/IPellixChangesTracker.h"

#include "cmd/ICommand.h"
#include "select/SelectIDs.h"
#include "text/ITextModel.h"

#include <algorithm>

namespace corvane::test {
namespace {

class PanelSearchTest : public PanelTest {
public:
    // The violations "[Default]" finds in the document now.
    int32 ViolationsNow() const {
        (void)Runner()->FindAllRuleViolationsInDocument(CurrentStyle().get(), 0);
        return Runner()->GetAllRuleViolationCount();
    }
};

TEST_F(PanelSearchTest, FindFixTheEndOfTheScopeAndRemoveTheChanges) {
    Load(kOneRunt);
    ShowPanel();
    ScriptedAlerts alerts;
    SelectText(RangeData(0));
    ASSERT_TRUE(Choose(W::kScopeDropDown, 1));  // the story
    EXPECT_EQ(Prefs()->GetSearchScope(), IPellixRuleRunner::kStoryScope);

    ASSERT_TRUE(Click(W::kFindNext));
    EXPECT_NE(Text(W::kDescription).find("runt"), std::string::npos) << Text(W::kDescription);
    EXPECT_NE(Text(W::kDescription).find("Tighten the paragraph"), std::string::npos) << Text(W::kDescription);
    EXPECT_EQ(Text(W::kErrorCount), "1 error");
    EXPECT_TRUE(Visible(W::kStatusCircle));
    InterfacePtr<IColorViewData> circle(Widget(W::kStatusCircle), UseDefaultIID());
    EXPECT_EQ(circle->GetRGBColor(IColorViewData::kFill), (RGBColor{100, 0, 0}));
    // The violation's paragraph is selected.
    EXPECT_EQ(Selection()->GetSelectionKind(), ISelectionManager::kTextSelected);

    // Fixing leaves none in the story: the question at its end, "Yes" goes round once, then the finished message.
    alerts.Expect(CAlert::kQuestion, "end of the story", 1);
    alerts.Expect(CAlert::kError, "0x10BA00kFinishedSearchingStoryStringKey");
    ASSERT_TRUE(Click(W::kFixFindNext));
    EXPECT_EQ(Text(W::kErrorCount), "No errors");
    EXPECT_EQ(circle->GetRGBColor(IColorViewData::kFill), (RGBColor{0, 100, 0}));
    EXPECT_NE(Text(W::kDescription).find("No rule violations"), std::string::npos) << Text(W::kDescription);
    EXPECT_EQ(ViolationsNow(), 0);

    // Removing the story's changes asks, then gives back every run as it was.
    SelectText(RangeData(0));
    alerts.Expect(CAlert::kWarning, "0x10BA00kShouldRemovePellixChangesFromStoryKey", CAlert::kConfirmed);
    ASSERT_TRUE(Choose(W::kScopeDropDown, 1));
    ASSERT_TRUE(Click(W::kRemoveChanges));
    EXPECT_EQ(ViolationsNow(), 1);
}

TEST_F(PanelSearchTest, NoAtTheEndOfTheScopeLeavesTheSelectionWhereItWas) {
    Load(kOneRunt);
    ShowPanel();
    ScriptedAlerts alerts;
    SelectText(RangeData(0));
    ASSERT_TRUE(Choose(W::kScopeDropDown, 1));
    ASSERT_TRUE(Click(W::kFindNext));
    InterfacePtr<IPMUnknown> concrete(Selection()->QueryConcreteSelection(kTextSelectionBoss));
    InterfacePtr<ITextTarget> text(concrete.get(), UseDefaultIID());
    const RangeData found = text->GetRange();
    // One violation: the next step passes the story's end.
    alerts.Expect(CAlert::kQuestion, "end of the story", 2);
    ASSERT_TRUE(Click(W::kFindNext));
    EXPECT_EQ(text->GetRange(), found);
}

TEST_F(PanelSearchTest, TheStyleButtonsNeedAChosenStyle) {
    Load(kOneRunt);
    ShowPanel();
    InterfacePtr<IDropDownListController> styles(Widget(W::kStyleDropDown), UseDefaultIID());
    styles->Select(IDropDownListController::kNoSelection, kTrue, kFalse);
    ScriptedAlerts alerts;
    for (WidgetID button : {W::kRemoveChanges, W::kDeleteStyle, W::kNextOverset}) {
        alerts.Expect(CAlert::kInformation, "0x10BA00kVessaGuiNoStyleSelectedWarningKey");
        ASSERT_TRUE(Click(button));
    }
    EXPECT_EQ(CurrentStyle()->GetName(), PMString("[Default]"));
}

}  // namespace
}  // namespace corvane::test

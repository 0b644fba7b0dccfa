// The panel's buttons: which are enabled for what is selected.
#include "PanelTestSupport.h"

#include "model/interfaces/IVessaFitTypeSuite.h"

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
        const char* searching;       // style, scope, fix all, fix next, find all, remove, find next, find previous
        const char* fixingFound;     // fix and find previous, fix found
    };
    const Case cases[] = {
        {"nothing", [](auto& t) { t.Selection()->DeselectAll(); }, "00", false, false, "11111111", "00"},
        {"caret", [](auto& t) { t.SelectText(RangeData(3)); }, "11", true, false, "11111111", "00"},
        {"range", [](auto& t) { t.SelectText(RangeData(3, 9)); }, "11", true, true, "11111111", "00"},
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
         "11", true, true, "11111111", "11"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.select(*this);
        EXPECT_EQ(EnabledOf({W::kSlider, W::kSliderEditBox}), c.sliderAndBox);
        EXPECT_EQ(ItemEnabled(2), c.endOfStory);
        EXPECT_EQ(ItemEnabled(3), c.selection);
        EXPECT_EQ(EnabledOf({W::kStyleDropDown, W::kScopeDropDown, W::kFixAll, W::kFixFindNext, W::kFindAll,
                             W::kRemoveChanges, W::kFindNext, W::kFindPrevious}),
                  c.searching);
        EXPECT_EQ(EnabledOf({W::kFixFindPrevious, W::kFixFound}), c.fixingFound);
        EXPECT_EQ(EnabledOf({W::kNewStyle, W::kEditStyle, W::kDeleteStyle}), "111");
    }
}

}  // namespace
}  // namespace corvane::test

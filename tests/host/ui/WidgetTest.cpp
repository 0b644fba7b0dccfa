// The widget model: what setters broadcast, buttons' messages, drop-downs' keys, typed text and its commit, finding
// widgets, panels opening and closing with their observers, observers left attached, an observer that throws.
#include "UITestSupport.h"

#include "base/StringTable.h"
#include "cmd/CommandProcessor.h"
#include "notify/ISubject.h"
#include "support/ScriptedAlerts.h"
#include "ui/IDropDownList.h"
#include "ui/IWidgetData.h"
#include "ui/UserInput.h"

#include <algorithm>

namespace uitest {
namespace {

using WidgetTest = UITest;

// One setter for the test below: a label for failure output, the widget it acts on, the message
// the panel's observer should log, and a call taking the notify flag.
struct SetterCase {
    const char* name;
    WidgetID widget;
    ClassID message;
    std::function<void(IControlView*, bool16 notify)> set;
};

TEST_F(WidgetTest, NotifyFalseReachesNoObserverAndNotifyTrueReachesThemBeforeTheSetterReturns) {
    // The cases run in order on one shown panel, so each starts from the state the one before
    // left, such as "deselect" after "select" and "clear items" after "add item".
    const SetterCase cases[] = {
        {"text", kEditBox, kTextChangedMessage,
         [](IControlView* w, bool16 n) { InterfacePtr<ITextControlData>(w, IID_ITEXTCONTROLDATA)->SetString("a", kTrue, n); }},
        {"text value", kEditBox, kTextChangedMessage,
         [](IControlView* w, bool16 n) { InterfacePtr<ITextValue>(w, IID_ITEXTVALUE)->SetTextFromValue(2.5, kTrue, n); }},
        {"select", kCheckBox, kTrueStateMessage,
         [](IControlView* w, bool16 n) { InterfacePtr<ITriStateControlData>(w, IID_ITRISTATECONTROLDATA)->Select(kTrue, n); }},
        {"deselect", kCheckBox, kFalseStateMessage,
         [](IControlView* w, bool16 n) { InterfacePtr<ITriStateControlData>(w, IID_ITRISTATECONTROLDATA)->Deselect(kTrue, n); }},
        {"mixed", kCheckBox, kMixedStateMessage,
         [](IControlView* w, bool16 n) { InterfacePtr<ITriStateControlData>(w, IID_ITRISTATECONTROLDATA)->SetUnknown(kTrue, n); }},
        {"choose", kDropDown, kPopupChangeStateMessage,
         [](IControlView* w, bool16 n) { InterfacePtr<IDropDownListController>(w, IID_IDROPDOWNLISTCONTROLLER)->Select(1, kTrue, n); }},
        {"add item", kDropDown, kStringListChangedMessage,
         [](IControlView* w, bool16 n) { InterfacePtr<IStringListControlData>(w, IID_ISTRINGLISTCONTROLDATA)->AddString("x", -1, kTrue, n); }},
        {"clear items", kDropDown, kStringListChangedMessage,
         [](IControlView* w, bool16 n) { InterfacePtr<IStringListControlData>(w, IID_ISTRINGLISTCONTROLDATA)->Clear(kTrue, n); }},
        {"slider value", kSlider, kRealChangeStateMessage,
         [](IControlView* w, bool16 n) { InterfacePtr<ISliderControlData>(w, IID_ISLIDERCONTROLDATA)->SetValue(3, kTrue, n); }},
        {"slider range", kSlider, kRealChangeStateMessage,
         [](IControlView* w, bool16 n) { InterfacePtr<ISliderControlData>(w, IID_ISLIDERCONTROLDATA)->SetMaximum(9, kTrue, n); }},
    };
    ShowPanel();
    for (const SetterCase& c : cases) {
        IControlView* widget = PanelWidget(c.widget);
        ASSERT_TRUE(widget) << c.name;
        const size_t before = Log().size();
        // The quiet call sets the value first, so the notifying call repeats that same value and
        // must still broadcast exactly once, before it returns, since the log is read right after.
        c.set(widget, kFalse);
        EXPECT_EQ(Log().size(), before) << c.name << " with notify=false reached an observer";
        c.set(widget, kTrue);
        std::ostringstream expected;
        // The panel observer's log format: "panel", the widget ID, then the message.
        expected << "panel " << c.widget << " " << c.message;
        EXPECT_EQ(LogSince(before), std::vector<std::string>{expected.str()}) << c.name;
    }
}

TEST_F(WidgetTest, EachButtonSendsTheOneMessageItsLayoutDeclaresOnItsKindsProtocol) {
    ShowPanel();
    size_t before = Log().size();
    ASSERT_TRUE(host::ui::UserInput::Click(PanelWidget(kPushButton)));
    EXPECT_EQ(LogSince(before), std::vector<std::string>{"button 0x7f0b03 0x767"})
        << "the push button's own observer hears kPressedMessage; the panel, on the tri-state protocol, nothing";
    before = Log().size();
    ASSERT_TRUE(host::ui::UserInput::Click(PanelWidget(kIconButton)));
    // The icon button's click is a kTrueStateMessage, which the panel's observer logs as 0x768.
    EXPECT_EQ(LogSince(before), std::vector<std::string>{"panel 0x7f0b04 0x768"});
    before = Log().size();
    // The check box starts cleared: the first click selects it with the same true-state message as
    // the icon button, and the second clears it with another message.
    ASSERT_TRUE(host::ui::UserInput::Click(PanelWidget(kCheckBox)));
    ASSERT_TRUE(host::ui::UserInput::Click(PanelWidget(kCheckBox)));
    EXPECT_EQ(LogSince(before), (std::vector<std::string>{"panel 0x7f0b05 0x768", "panel 0x7f0b05 0x70090101"}))
        << "a check box toggles";
}

TEST_F(WidgetTest, DisabledOrHiddenWidgetsTakeNoUserInput) {
    ShowPanel();
    // The button itself is disabled, while hiding the group also cuts off the slider inside it.
    PanelWidget(kPushButton)->Disable();
    PanelWidget(kGroup)->Hide();
    const size_t before = Log().size();
    // Click returns false instead of delivering input, and neither widget logs anything.
    EXPECT_FALSE(host::ui::UserInput::Click(PanelWidget(kPushButton)));
    EXPECT_FALSE(host::ui::UserInput::IsReachable(PanelWidget(kSlider))) << "inside a hidden group";
    EXPECT_TRUE(host::ui::UserInput::IsReachable(PanelWidget(kEditBox)));
    EXPECT_EQ(Log().size(), before);
}

TEST_F(WidgetTest, DropDownItemsKeepAndReturnTheirUntranslatedKeys) {
    // A string table giving the second key a shown text, registered under the address of kOwner so
    // that RemoveOwner can take it away at the end.
    static const StringTableEntry kTable[] = {{"0x7F0B00kSecondKey", "Second"}};
    static const int kOwner = 0;
    StringTables::Add(kTable, 1, &kOwner);
    ShowPanel();
    IControlView* dropDown = PanelWidget(kDropDown);
    // Choose returns whether the pick went through; index 1 holds the second key.
    ASSERT_TRUE(host::ui::UserInput::Choose(dropDown, 1));
    InterfacePtr<IDropDownListController> chosen(dropDown, IID_IDROPDOWNLISTCONTROLLER);
    InterfacePtr<IStringListControlData> items(dropDown, IID_ISTRINGLISTCONTROLDATA);
    EXPECT_EQ(items->GetString(chosen->GetSelected()).GetString(), "0x7F0B00kSecondKey");
    // The translated text, not the key, is looked up, and GetIndex still maps it back to index 1.
    PMString translated("0x7F0B00kSecondKey");
    translated.Translate();
    EXPECT_EQ(items->GetIndex(translated), 1) << "found by its key, whatever the text shown";
    // Item 2 is disabled before the first item goes, so after the removal it sits at index 1,
    // still disabled.
    chosen->DisableItem(2);
    EXPECT_FALSE(host::ui::UserInput::Choose(dropDown, 2)) << "a disabled item cannot be chosen";
    // Removing item 0 quietly shifts the later items down by one: the chosen item moves from index
    // 1 to 0.
    items->RemoveString(0, kTrue, kFalse);
    EXPECT_EQ(chosen->GetSelected(), 0) << "the chosen item stays chosen when an item before it goes";
    EXPECT_FALSE(chosen->IsItemEnabled(1)) << "so does a disabled one";
    StringTables::RemoveOwner(&kOwner);
}

// Typing tells the box's observers nothing; the text is committed, one text message, when the user presses Return
// or Tab or turns to anything else, before that input reaches its own observers.
TEST_F(WidgetTest, TypedTextIsCommittedOnceWhenTheUserPressesReturnOrLeavesTheBox) {
    namespace Input = host::ui::UserInput;
    // Each case is a way of leaving the box and the entries it must log: the commit first, then
    // whatever the leaving input itself caused.
    struct Case {
        const char* name;
        std::function<bool()> leave;
        std::vector<std::string> heard;
    } const cases[] = {
        {"Return",
         [] { return Input::KeyDown(PanelWidget(kEditBox), VirtualKeys::kReturn); },
         {"panel 0x7f0b02 0x774"}},
        {"Tab", [] { return Input::KeyDown(PanelWidget(kEditBox), VirtualKeys::kTab); }, {"panel 0x7f0b02 0x774"}},
        {"a click elsewhere",
         [] { return Input::Click(PanelWidget(kCheckBox)); },
         {"panel 0x7f0b02 0x774", "panel 0x7f0b05 0x768"}},
        {"a key elsewhere",
         [] { return Input::KeyDown(PanelWidget(kSlider), VirtualKeys::kUpArrow); },
         {"panel 0x7f0b02 0x774", "panel 0x7f0b06 0x70090105"}},
        {"a menu item", [] { return Input::DoAction(kEnabledAction); }, {"panel 0x7f0b02 0x774", "action 0x7f0b40"}},
    };
    ShowPanel();
    IControlView* box = PanelWidget(kEditBox);
    InterfacePtr<ITextValue> value(box, IID_ITEXTVALUE);
    // Each case clears and retypes "-12.5" first; neither step logs, so every entry after leaving
    // comes from the commit or the leaving input.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = Log().size();
        ASSERT_TRUE(Input::Clear(box));
        ASSERT_TRUE(Input::Type(box, "-12.5"));
        EXPECT_EQ(LogSince(before), std::vector<std::string>{}) << "typing is nobody's business yet";
        EXPECT_EQ(value->GetTextAsValue(), PMReal(-12.5)) << "the box shows what was typed";
        // TypingIn names the box being typed in and turns null once the text has been committed.
        EXPECT_EQ(Input::TypingIn(), box);
        EXPECT_TRUE(c.leave());
        EXPECT_EQ(LogSince(before), c.heard);
        EXPECT_EQ(Input::TypingIn(), nullptr);
        // Nothing has been typed since the commit, so Return on the box logs nothing more.
        EXPECT_TRUE(Input::KeyDown(box, VirtualKeys::kReturn));
        EXPECT_EQ(LogSince(before), c.heard) << "nothing typed since: nothing to commit";
    }
}

// A plug-in's observer that throws on a click: the user is told what failed, nothing of it reaches whoever sent
// the click, and the panel goes on taking input.
TEST_F(WidgetTest, AnObserverThatThrowsOnAClickBecomesAnAlertNamingWhatFailed) {
    ShowPanel();
    // From here the push button's observer logs each click and then throws a standard error with
    // this text.
    PlugInThrows() = "the plug-in broke";
    {
        // ScriptedAlerts expects one error alert carrying the thrown text, and the click must
        // still return normally.
        ScriptedAlerts alerts;
        alerts.Expect(CAlert::kError, "the plug-in broke");
        EXPECT_NO_THROW(EXPECT_TRUE(host::ui::UserInput::Click(PanelWidget(kPushButton))));
        ASSERT_EQ(alerts.Shown().size(), 1u);
        const std::string said = alerts.Shown()[0].message.GetString();
        // Besides the thrown text, the alert names the widget's key and ID and says the document
        // stays open.
        EXPECT_NE(said.find("Handling a change of \"0x7F0B00kPushKey\" (widget 0x7f0b03) failed"), std::string::npos)
            << said;
        EXPECT_NE(said.find("The document stays open."), std::string::npos) << said;
    }
    // With throwing off the button answers again; its observer also logged the failed click, so
    // its entry appears twice.
    PlugInThrows().clear();
    EXPECT_TRUE(host::ui::UserInput::Click(PanelWidget(kPushButton)));
    EXPECT_TRUE(host::ui::UserInput::Click(PanelWidget(kCheckBox)));
    EXPECT_EQ(std::count(Log().begin(), Log().end(), "button 0x7f0b03 0x767"), 2);
    // The check box click is the last entry, and the failure has left the command processor
    // closed.
    EXPECT_EQ(Log().back(), "panel 0x7f0b05 0x768");
    EXPECT_FALSE(host::cmd::CommandProcessor::IsOpen());
}

TEST_F(WidgetTest, TextValuesTellBlankAndInvalidTextsApart) {
    // Each case: the text set, the value expected, and whether it counts as blank or invalid.
    struct Case {
        const char* text;
        double value;
        bool blank, invalid;
    } const cases[] = {{"", 0, true, false},     {"   ", 0, true, false},  {"+2", 2, false, false},
                       {" -1.5 ", -1.5, false, false}, {"2x", 0, false, true}, {"nan", 0, false, true},
                       {"1e400", 0, false, true}, {"0x10", 0, false, true}};
    ShowPanel();
    InterfacePtr<ITextControlData> text(PanelWidget(kEditBox), IID_ITEXTCONTROLDATA);
    InterfacePtr<ITextValue> value(text, IID_ITEXTVALUE);
    // Spaces around the number and a leading sign are accepted; trailing letters, "nan", "1e400"
    // (beyond a double) and hexadecimal are invalid, and a text of only spaces is blank.
    for (const Case& c : cases) {
        text->SetString(c.text, kTrue, kFalse);
        // Both flags start true, so the call must set each one; blank and invalid texts both give
        // 0.
        bool16 blank = kTrue, invalid = kTrue;
        EXPECT_EQ(value->GetTextAsValue(&blank, &invalid), PMReal(c.value)) << c.text;
        EXPECT_EQ(blank != 0, c.blank) << c.text;
        EXPECT_EQ(invalid != 0, c.invalid) << c.text;
    }
    // One third is written with three decimals, "0.333".
    value->SetTextFromValue(1.0 / 3, kTrue, kFalse);
    EXPECT_EQ(text->GetString().GetString(), "0.333") << "the host's default number format";
}

TEST_F(WidgetTest, WidgetsAreFoundByIDDeepOrToAGivenDepth) {
    ShowPanel();
    IPanelControlData* panel = Panels()->GetPanelControlData(kPanel);
    ASSERT_TRUE(panel);
    // FindWidget searches nested panels unless given a depth; depth 1 looks only at the panel's
    // direct children, and the slider sits one level lower, inside kGroup.
    EXPECT_TRUE(panel->FindWidget(kSlider)) << "inside the group";
    EXPECT_FALSE(panel->FindWidget(kSlider, 1)) << "one level only";
    EXPECT_FALSE(panel->FindWidget(WidgetID(0x7F0BFF)));
    InterfacePtr<IWidgetParent> up(PanelWidget(kSlider), IID_IWIDGETPARENT);
    // QueryParentFor climbs from the slider; no parent offers a panel manager, so the result is
    // null.
    InterfacePtr<IPanelMgr> none(static_cast<IPanelMgr*>(up->QueryParentFor(IID_IPANELMGR)));
    EXPECT_FALSE(none);
    // The first parent offering an observer is the panel itself, compared by class.
    InterfacePtr<IObserver> panelObserver(static_cast<IObserver*>(up->QueryParentFor(IID_IOBSERVER)));
    EXPECT_EQ(GetClass(panelObserver), GetClass(Panels()->GetPanelFromWidgetID(kPanel)))
        << "the nearest parent with an observer is the panel";
}

TEST_F(WidgetTest, APanelIsOpenWhileShownAndAttachesAndDetachesItsObservers) {
    // A panel exists only while shown: before ShowPanel the lookup is null, and an undeclared ID
    // fails.
    EXPECT_FALSE(Panels()->GetPanelFromWidgetID(kPanel)) << "nil when not open";
    EXPECT_EQ(Panels()->ShowPanelByWidgetID(WidgetID(0x7F0BFF)), kFailure) << "no plug-in declares it";
    ASSERT_TRUE(ShowPanel());
    // Showing attaches the panel's observer once; hiding detaches it and drops the panel.
    EXPECT_EQ(Log(), std::vector<std::string>{"panel attach"});
    EXPECT_EQ(Panels()->GetPanelName(kPanel).GetString(), "0x7F0B00kPanelTitleKey");
    Panels()->HidePanelByWidgetID(kPanel);
    EXPECT_EQ(Log(), (std::vector<std::string>{"panel attach", "panel detach"}));
    EXPECT_FALSE(Panels()->GetPanelFromWidgetID(kPanel));
    // Shown again, the panel is rebuilt and its edit box starts with empty text.
    ASSERT_TRUE(ShowPanel()) << "shown again: built anew";
    InterfacePtr<ITextControlData> text(PanelWidget(kEditBox), IID_ITEXTCONTROLDATA);
    EXPECT_TRUE(text->GetString().empty());
}

TEST_F(WidgetTest, AnObserverLeftAttachedWhenItsPanelClosesIsReported) {
    // For the life of this object, observer problems are collected instead of failing the test.
    CollectedProblems problems;
    // The panel's observer now skips detaching from the edit box, so closing the panel finds it
    // still attached.
    PanelForgetsToDetach() = true;
    ShowPanel();
    Panels()->HidePanelByWidgetID(kPanel);
    ASSERT_EQ(CollectedProblems::Problems().size(), 1u);
    // The single report names the closing panel's ID and the protocol left attached.
    EXPECT_NE(CollectedProblems::Problems()[0].find("panel 0x7f0b00 closing"), std::string::npos)
        << CollectedProblems::Problems()[0];
    EXPECT_NE(CollectedProblems::Problems()[0].find("protocol 0x603"), std::string::npos)
        << CollectedProblems::Problems()[0];
}

TEST_F(WidgetTest, TheSessionEndingClosesOpenPanels) {
    ShowPanel();
    // Ending the session hides the shown panel, whose observer detaches as the last logged step.
    host::app::Session::End();
    EXPECT_EQ(Log().back(), "panel detach");
}

}  // namespace
}  // namespace uitest

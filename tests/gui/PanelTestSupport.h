// The fitting panel in tests: a session with the three plug-ins, a document from a description, the panel
// shown, and the user's clicks, choices and keys sent the way the desktop window sends them.
#pragma once

#include "gui/plugin/GuiIDs.h"

#include "model/interfaces/ICorvaneFacade.h"
#include "model/interfaces/IPellixPreferences.h"
#include "model/interfaces/IPellixRuleRunner.h"
#include "model/interfaces/IVessaStyle.h"
#include "model/interfaces/IVessaStyleNameTable.h"

#include "db/IDocument.h"
#include "db/IWorkspace.h"
#include "notify/ISubject.h"
#include "objmodel/CPMUnknown.h"
#include "objmodel/Utils.h"
#include "select/ISelection.h"
#include "support/DescribedDocumentTest.h"
#include "support/ScriptedAlerts.h"
#include "ui/IControlView.h"
#include "ui/IDropDownList.h"
#include "ui/IPanelMgr.h"
#include "ui/IWidgetData.h"
#include "ui/UserInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvane::test {

namespace W = VessaWidgets;

// The stored name of the starter style shown as "Fix Runts".
constexpr const char* kFixRunts = "0xBA400kFixWidowsPellixStyleStringKey";

// One story of three paragraphs; the second ends in a runt, the one violation "[Default]" finds.
constexpr const char* kOneRunt = R"({"page": {"width": 300, "height": 300, "margins": 20}, "pages": 1,
 "frames": [{"page": 1, "bounds": [0, 0, 260, 260], "story": "s"}],
 "stories": {"s": ["Plain opening paragraph of the story, set in one line.",
   "The quick brown fox jumps over the lazy dog and keeps running far away from the hunters who follow dog.",
   "Closing paragraph."]}})";

// Counts what it hears.
class CountingObserver final : public CPMUnknown<IObserver> {
public:
    // The boss is passed on to CPMUnknown as the object model needs. Instances come from
    // MakeCountingObserver, not from direct construction.
    explicit CountingObserver(IPMUnknown* boss) : CPMUnknown<IObserver>(boss) {}
    // Every argument is ignored, so any notification from any subject or interface adds one. A
    // test compares heard before and after an action.
    void Update(const ClassID&, ISubject*, const PMIID&, void*) override { ++heard; }
    int32 heard = 0;
};
// The class and the implementation share one numeric value. PanelTestSupport.cpp registers them
// together, mapping IID_IOBSERVER to this implementation.
constexpr ClassID kCountingObserverBoss{0x7F0C0001};
constexpr ImplementationID kCountingObserverImpl{0x7F0C0001};
InterfacePtr<CountingObserver> MakeCountingObserver();

// Fixture for tests that drive the fitting panel. It looks widgets up by ID at each call, so a
// helper reflects the panel as it is at that moment.
class PanelTest : public DescribedDocumentTest<HostSession::kPlugIns> {
public:
    // Hides the panel so the next test starts with it closed. The check on panels lets teardown go
    // ahead when the panel manager is not available.
    ~PanelTest() override {
        Utils<IPanelMgr> panels;
        if (panels) panels->HidePanelByWidgetID(W::kPanel);
    }

    // ASSERT_EQ in a void helper ends only this helper on failure. The calling test goes on unless
    // it checks HasFatalFailure.
    void ShowPanel() const {
        Utils<IPanelMgr> panels;
        ASSERT_EQ(panels->ShowPanelByWidgetID(W::kPanel), kSuccess);
    }
    // Most widgets are searched for inside the panel's control data. The panel itself is fetched
    // separately, since it is not found among its own children. Without control data the result is
    // null.
    static IControlView* Widget(WidgetID id) {
        Utils<IPanelMgr> panels;
        IPanelControlData* panel = panels->GetPanelControlData(W::kPanel);
        return id == W::kPanel ? panels->GetPanelFromWidgetID(W::kPanel) : panel ? panel->FindWidget(id) : nullptr;
    }
    // Returns "<missing>" when no text data is found. Otherwise the string is translated first, so
    // tests compare the translated text rather than the stored one.
    static std::string Text(WidgetID id) {
        InterfacePtr<ITextControlData> text(Widget(id), UseDefaultIID());
        if (!text) return "<missing>";
        PMString s = text->GetString();
        s.Translate();
        return s.GetString();
    }
    // Widget is looked up twice, so the null check guards the second lookup.
    static bool Enabled(WidgetID id) { return Widget(id) && Widget(id)->IsEnabled(); }
    static bool Visible(WidgetID id) { return Widget(id) && Widget(id)->IsVisible(); }
    // A missing widget gives -1 for Top and Height, a value no real frame measurement is expected
    // to take.
    static PMReal Top(WidgetID id) { return Widget(id) ? Widget(id)->GetFrame().Top() : PMReal(-1); }
    static PMReal Height(WidgetID id) { return Widget(id) ? Widget(id)->GetFrame().Height() : PMReal(-1); }
    // Sends the click as the desktop window would. The result is UserInput's own report of whether
    // the input was delivered.
    static bool Click(WidgetID id) { return host::ui::UserInput::Click(Widget(id)); }
    static bool Choose(WidgetID id, int32 item) { return host::ui::UserInput::Choose(Widget(id), item); }
    static int32 Chosen(WidgetID id) {
        InterfacePtr<IDropDownListController> controller(Widget(id), UseDefaultIID());
        // Gives -2 when there is no drop-down controller, kept apart from -1, which ItemIndex uses
        // for an item not found.
        return controller ? controller->GetSelected() : -2;
    }
    static std::vector<std::string> Items(WidgetID id) {
        InterfacePtr<IStringListControlData> list(Widget(id), UseDefaultIID());
        std::vector<std::string> items;
        // The list is checked on each pass, so a widget with no string list yields an empty
        // vector. The items are not translated, unlike Text.
        for (int32 i = 0; list && i < list->Length(); ++i) items.push_back(list->GetString(i).GetString());
        return items;
    }
    // The index of `item` in a drop-down's items; -1 when it is not there.
    static int32 ItemIndex(WidgetID id, const std::string& item) {
        const std::vector<std::string> items = Items(id);
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i] == item) return static_cast<int32>(i);
        return -1;
    }
    static PMReal SliderValue() {
        InterfacePtr<ISliderControlData> slider(Widget(W::kSlider), UseDefaultIID());
        // Gives -999 when the slider or its data is missing, far outside any value the slider can
        // take.
        return slider ? slider->GetValue() : PMReal(-999);
    }

    InterfacePtr<ISelectionManager> Selection() const {
        Utils<ISelectionUtils> utils;
        return InterfacePtr<ISelectionManager>(utils->QueryActiveSelection());
    }
    // The story key defaults to "s", the only story in kOneRunt. Scrolling is turned off, so the
    // view does not move as a side effect of selecting.
    void SelectText(RangeData range, const std::string& story = "s") const {
        InterfacePtr<ITextSelectionSuite> text(Selection(), UseDefaultIID());
        ASSERT_TRUE(text->SetTextSelection(UIDRef(fDB, fBuilt.Story(story)), range, ITextSelectionSuite::kDontScroll,
                                           nullptr));
    }
    InterfacePtr<IWorkspace> DocWorkspace() const {
        InterfacePtr<IDocument> document(fBuilt.document, UseDefaultIID());
        return InterfacePtr<IWorkspace>(document->GetDocWorkSpace(), UseDefaultIID());
    }
    // Preferences hang off the document's workspace. The rule runner, by contrast, is queried from
    // the document itself.
    InterfacePtr<IPellixPreferences> Prefs() const { return InterfacePtr<IPellixPreferences>(DocWorkspace(), UseDefaultIID()); }
    InterfacePtr<IPellixRuleRunner> Runner() const {
        return InterfacePtr<IPellixRuleRunner>(fBuilt.document, UseDefaultIID());
    }
    InterfacePtr<IVessaStyle> CurrentStyle() const {
        InterfacePtr<IVessaStyleNameTable> table(DocWorkspace(), UseDefaultIID());
        // The name table holds only the current style's UID; it is resolved in the test database
        // to get the style.
        return InterfacePtr<IVessaStyle>(fDB, table->GetCurrentStyle(), UseDefaultIID());
    }
    static ICorvaneFacade* Facade() {
        Utils<ICorvaneFacade> facade;
        return facade.get();  // the utilities object holds it
    }
};

}  // namespace corvane::test

// The fitting panel's wiring, made from the one table of its widgets (PanelWiring.def): what each widget is,
// which observer hears it, how it is enabled, and the dispatch of a press to its handler.
#pragma once

#include "gui/helper/VessaGUIHelper.h"
#include "gui/plugin/GuiIDs.h"

#include "model/interfaces/IPellixRuleRunner.h"

#include "ui/UIIDs.h"

#include <vector>

class IPanelControlData;
class ISubject;
class IVessaFitTypeSuite;
class IVessaStyle;

namespace corvane::gui {

// The groups of widgets enabled together.
enum PanelGroup {
    kNoGroup,                 // always as the layout gives it
    kAlways,                  // enabled whenever the panel shows (managing styles)
    kWhenSearchable,          // the scope can be searched
    kWhenFoundToFix,          // a violation found is waiting to be fixed
    kWhenTextSelected,        // text or a text frame is selected
    kWhenDocumentWorkspace,   // the styles listed are a document's
};

// The fix flag of the handlers.
constexpr int16 kFindOnly = 0;
constexpr int16 kFixFirst = 1;

struct PanelWidget {
    WidgetID widget;
    ClassID kind;
    ClassID message;
    bool startsEnabled;
    PanelGroup group;
};

// The panel's widgets that the user acts on, in the table's order.
const std::vector<PanelWidget>& PanelWidgets();
// The row of `widget`; nil for a widget of no row.
const PanelWidget* FindPanelWidget(WidgetID widget);
// The protocol on which a widget of `kind` broadcasts what the user did.
PMIID ProtocolOf(ClassID kind);
// The button observer hears the presses of buttons that send kPressedMessage; the panel's observer the rest.
constexpr bool HeardByButtonObserver(ClassID message) { return message == kPressedMessage; }
// Enables or disables every widget of `group` on the panel.
void EnableGroup(IPanelControlData* panel, PanelGroup group, int16 enable);

// What a handler is given: the widget used and its subject, the current style, the scope (the button
// observer's: story or document), and the active selection's suite. Any may be nil.
struct PanelPress {
    WidgetID widget;
    ISubject* subject = nullptr;
    IVessaStyle* style = nullptr;
    IPellixRuleRunner::Scope scope = IPellixRuleRunner::kDocumentScope;
    IVessaFitTypeSuite* suite = nullptr;
    // 0 for the story scope, 1 for the document, as the button observer's handlers take it.
    int16 NotStory() const { return scope == IPellixRuleRunner::kStoryScope ? 0 : 1; }
};

// Runs the handler of the widget pressed with `message`, when `Observer` hears it: whether one ran.
template <class Observer>
bool DispatchPress(Observer& o, ClassID message, const PanelPress& p) {
    using namespace VessaWidgets;
    constexpr bool button = Observer::kIsButtonObserver;
#define PANEL_WIDGET(Widget, Kind, Message, StartsEnabled, Group, Handler)   \
    if constexpr (HeardByButtonObserver(Message) == button) {                 \
        if (p.widget == (Widget) && message == (Message)) {                   \
            (void)(Handler);                                                   \
            return true;                                                       \
        }                                                                      \
    }
#include "gui/panel/PanelWiring.def"
    return false;
}

}  // namespace corvane::gui

/*
 * Turns the rows of PanelWiring.def into one table of panel widgets, keeping each row's widget,
 * kind, message, starting state and group and leaving out its handler. Looking up a widget,
 * choosing its broadcast protocol and enabling a group all read that table.
 */
#include "gui/panel/PanelWiring.h"

#include "ui/IControlView.h"
#include "ui/IDropDownList.h"
#include "ui/IWidgetData.h"

namespace corvane::gui {

const std::vector<PanelWidget>& PanelWidgets() {
    using namespace VessaWidgets;
    // A function-local static, built once on the first call, so the returned reference and the row
    // pointers from FindPanelWidget stay valid afterwards.
    static const std::vector<PanelWidget> widgets = {
#define PANEL_WIDGET(Widget, Kind, Message, StartsEnabled, Group, Handler) \
    {(Widget), (Kind), (Message), (StartsEnabled), (Group)},
#include "gui/panel/PanelWiring.def"
    };
    return widgets;
}

const PanelWidget* FindPanelWidget(WidgetID widget) {
    for (const PanelWidget& row : PanelWidgets())
        if (row.widget == widget) return &row;
    return nullptr;
}

PMIID ProtocolOf(ClassID kind) {
    if (kind == kDropDownListWidgetBoss) return IID_ISTRINGLISTCONTROLDATA;
    if (kind == kButtonWidgetBoss) return IID_IBUTTONSTATE;
    if (kind == kTextEditBoxWidgetBoss || kind == kStaticTextWidgetBoss) return IID_ITEXTCONTROLDATA;
    if (kind == kVessaSliderWidgetBoss) return IID_ISLIDERCONTROLDATA;
    return IID_ITRISTATECONTROLDATA;  // icon buttons, toggles and the buttons with their own observer
}

void EnableGroup(IPanelControlData* panel, PanelGroup group, int16 enable) {
    VessaGUIHelper helper;
    for (const PanelWidget& row : PanelWidgets())
        if (row.group == group) helper.SetWidgetStatus(panel, row.widget, enable);
}

}  // namespace corvane::gui

// The widget helpers of the panel and the dialogs: each finds a widget of a panel by its ID (searching the whole
// widget tree), queries one interface of it and calls one operation. They hold no state.
//
// Results of larchmoss::UIHelper: 0 when the operation was carried out, 1 when the panel, the widget or the
// interface is missing (and where said otherwise). Nothing here shows an alert.
#pragma once

#include "base/PMReal.h"
#include "base/PMString.h"
#include "objmodel/IPMUnknown.h"
#include "ui/UIIDs.h"

#include <vector>

class IControlView;
class IDialog;
class IObserver;
class IPanelControlData;

namespace larchmoss {

// A string that holds a localisation key, translated when it is shown.
inline PMString Key(const char* key) {
    PMString s;
    s.SetKey(key);
    return s;
}

class UIHelper {
public:
    int32 GetStringFromWidget(IPanelControlData* panel, WidgetID widget, PMString& out) const;
    int32 SetWidgetEnabling(IPanelControlData* panel, WidgetID widget, int16 enable) const;
    int32 SetTextWidget(IPanelControlData* panel, WidgetID widget, const PMString& text, int16 invalidate,
                        int16 notify) const;
    // The tri-state value: unselected 0, selected 1, mixed 2.
    int32 GetCheckBoxState(IPanelControlData* panel, WidgetID widget, int16& state) const;
    // State 1 selects the widget when it is unselected; any other state unselects it when it is selected; a
    // mixed widget is left alone. 0 also when nothing changed.
    int32 SetCheckBoxState(IPanelControlData* panel, WidgetID widget, int16 state, int16 invalidate,
                           int16 notify) const;
    // 0 with the chosen item's string when the drop-down has items and one is chosen, else 1.
    int32 GetSelectedDropDownListString(IPanelControlData* panel, WidgetID widget, PMString& out) const;
    int32 SetPMRealValue(IPanelControlData* panel, WidgetID widget, const PMReal& value, int16 invalidate,
                         int16 notify) const;
    int32 GetPMRealValue(IPanelControlData* panel, WidgetID widget, PMReal& out) const;
    // The index under the tree's root of every selected node, in selection order; negative indexes skipped.
    std::vector<int32> GetSelectedItemsOfRoot(IControlView* treeView) const;
    // Chooses the drop-down's item whose string is `text`; 1 also when no item matches.
    int32 SetDropDownText(IPanelControlData* panel, WidgetID widget, const PMString& text, int16 invalidate,
                          int16 notify) const;
    // Scroll bars shown when the content needs them.
    int32 SetScrollBarEnabling(IPanelControlData* panel, WidgetID widget) const;
    // 0 when attached (detached) now; 1 when it was attached (was not attached) already or something is missing.
    int32 AttachObserverToWidget(IPanelControlData* panel, WidgetID widget, IObserver* observer,
                                 PMIID protocol) const;
    int32 DetachObserverFromWidget(IPanelControlData* panel, WidgetID widget, IObserver* observer,
                                   PMIID protocol) const;
    int32 SetDialogTitle(IPMUnknown* dialogObject, const PMString& title) const;
    // A dialog from a plug-in's view resource, with a reference; nil while an alert is shown, and (unless
    // `force`) while a modal dialog is open.
    IDialog* CreateIDDialog(int32 resourceID, PluginID plugin, int32 dialogType, int16 force) const;
    IDialog* calltotheDialog(int32 resourceID, PluginID plugin, int32 dialogType) const {
        return CreateIDDialog(resourceID, plugin, dialogType, 0);
    }
    // A selectable dialog made by the dialog creator of class `dialogClass`, its switcher (on widget `switcher`)
    // taking its panels from the classes serving `panelService` and showing `firstPanel`; with a reference, nil
    // while an alert or a modal dialog is shown or when a piece is missing.
    IDialog* CreateSelectableDialog(ClassID dialogClass, ServiceID panelService, WidgetID switcher,
                                    WidgetID firstPanel) const;
};

}  // namespace larchmoss

class BrqGUIUtils {
public:
    // Chooses the item whose string is `text` (redraw, no notification); nothing when there is none.
    void SelectItemFromDropdown(IControlView* dropDown, const PMString& text) const;
    // Value 1 selects, any other value unselects (redraw, no notification).
    void SetBooleanValue(WidgetID widget, IPanelControlData* panel, int16 value) const;
};

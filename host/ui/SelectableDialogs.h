// Selectable dialogs: one panel shown at a time, chosen in a list of the panels' names.
//
// The switcher (0x62C) sits on the widget that holds the panels (kSelectablePanelWidgetBoss or a plug-in class
// deriving from it). Its panels come from the classes serving its dialog service ID, when one is set (the
// preferences dialog: kPreferencePanelService), else from the dialog creator's GetOrderedPanelIDs (the creator
// found on the dialog panel); each class's IPanelCreator names the layout, and the class becomes the class of
// the panel's root. Panels are loaded when first needed (at the latest when the dialog opens). The names of the
// panels (each panel root's text) are kept in the selection widget: by default the drop-down
// kSelectableDialogListWidgetID of the dialog; a plug-in's switcher overrides the SelectionWidget operations to
// show them elsewhere (a tree view).
#pragma once

#include "base/K2Vector.h"
#include "base/PMString.h"
#include "objmodel/CPMUnknown.h"
#include "ui/CDialogController.h"
#include "ui/UIIDs.h"

#include <vector>

class IControlView;

class ISelectableDialogSwitcher : public IPMUnknown {
public:
    enum { kDefaultIID = 0x62C };

    // Panels from the classes serving `service` (kInvalid: from the dialog creator's order).
    virtual void SetDialogServiceID(ServiceID service) = 0;
    virtual ServiceID GetDialogServiceID() const = 0;
    // Kept for the host's own use: the plug-in whose panels are shown and the panel interfaces they carry.
    virtual void SetPanelInterfaces(PluginID plugin, const K2Vector<PMIID>& interfaces) = 0;

    // Loads the panels (once; later calls do nothing) and lists their names in the selection widget.
    virtual void LoadDialogPanels() = 0;
    virtual int32 GetNumPanels() = 0;
    // The widget ID of the panel at `index`; kInvalidWidgetID outside the panels.
    virtual WidgetID GetNthPanelWidgetID(int32 index) = 0;
    // The panel at `index`, without a reference; nil outside the panels.
    virtual IControlView* GetNthPanel(int32 index) = 0;
    // Shows one panel and hides the others; while the dialog is open the shown panel's observers are attached
    // and the hidden one's detached. Unknown IDs and indexes change nothing. Answers whether it switched.
    virtual bool16 SwitchDialogPanelByID(WidgetID panel) = 0;
    virtual bool16 SwitchDialogPanelByIndex(int32 index) = 0;
    // The index of the panel shown; -1 before one is.
    virtual int32 GetShownPanelIndex() const = 0;

    // The list of the panels' names.
    virtual PMString SelectionWidgetGetString(int32 index) = 0;
    virtual void SelectionWidgetSelect(int32 index, bool16 invalidate, bool16 notify) = 0;
    virtual void SelectionWidgetAddString(const PMString& name, int32 index, bool16 invalidate, bool16 notify) = 0;
    virtual void SelectionWidgetClear(bool16 invalidate, bool16 notify) = 0;
    virtual int32 SelectionWidgetLength() = 0;
    virtual void SelectionWidgetRemoveString(int32 index, bool16 invalidate, bool16 notify) = 0;
};

// The host's switcher, and the base of plug-ins' switchers.
class CSelectableDialogSwitcher : public CPMUnknown<ISelectableDialogSwitcher> {
public:
    explicit CSelectableDialogSwitcher(IPMUnknown* boss);
    ~CSelectableDialogSwitcher() override;

    void SetDialogServiceID(ServiceID service) override { fService = service; }
    ServiceID GetDialogServiceID() const override { return fService; }
    void SetPanelInterfaces(PluginID plugin, const K2Vector<PMIID>& interfaces) override;
    void LoadDialogPanels() override;
    int32 GetNumPanels() override;
    WidgetID GetNthPanelWidgetID(int32 index) override;
    IControlView* GetNthPanel(int32 index) override;
    bool16 SwitchDialogPanelByID(WidgetID panel) override;
    bool16 SwitchDialogPanelByIndex(int32 index) override;
    int32 GetShownPanelIndex() const override { return fShown; }

    PMString SelectionWidgetGetString(int32 index) override;
    void SelectionWidgetSelect(int32 index, bool16 invalidate, bool16 notify) override;
    void SelectionWidgetAddString(const PMString& name, int32 index, bool16 invalidate, bool16 notify) override;
    void SelectionWidgetClear(bool16 invalidate, bool16 notify) override;
    int32 SelectionWidgetLength() override;
    void SelectionWidgetRemoveString(int32 index, bool16 invalidate, bool16 notify) override;

private:
    std::vector<ClassID> PanelClasses();

    ServiceID fService;
    PluginID fPlugin;
    K2Vector<PMIID> fInterfaces;
    bool fLoaded = false;
    bool fLoading = false;
    int32 fShown = -1;
};

// The controller of a selectable dialog: each step runs on every panel that carries a controller, in the
// panels' order. Validation stops at the first panel that names a widget, and shows that panel.
class CSelectableDialogController : public CDialogController {
public:
    explicit CSelectableDialogController(IPMUnknown* boss) : CDialogController(boss) {}
    void InitializeDialogFields(IActiveContext* context) override;
    WidgetID ValidateDialogFields(IActiveContext* context) override;
    void ApplyDialogFields(IActiveContext* context, const WidgetID& widgetID) override;
    void UserCancelled() override;
};

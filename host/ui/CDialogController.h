// Dialog controllers, creators and panel creators: how a plug-in fills, checks and applies a dialog, and how the
// host builds its dialogs and the panels of its selectable dialogs.
#pragma once

#include "base/K2Vector.h"
#include "base/PMReal.h"
#include "base/PMString.h"
#include "objmodel/CPMUnknown.h"
#include "ui/IDialog.h"
#include "ui/IWidgetData.h"

class IControlView;

// On a dialog panel (or on a panel of a selectable dialog).
class IDialogController : public IPMUnknown {
public:
    enum { kDefaultIID = 0x70090003 };
    // When the dialog opens, before any observer attaches.
    virtual void InitializeDialogFields(IActiveContext* context) = 0;
    // On OK: kInvalidWidgetID when the fields are valid, else the widget to focus (the controller has shown its
    // alert); the dialog stays open then.
    virtual WidgetID ValidateDialogFields(IActiveContext* context) = 0;
    // On OK, after a successful validation, before the dialog closes; `widgetID` is the button that closes it.
    virtual void ApplyDialogFields(IActiveContext* context, const WidgetID& widgetID) = 0;
    // On Cancel, before the dialog closes.
    virtual void UserCancelled() = 0;
};

// The base of dialog controllers: every step does nothing (validation passes); helpers read and write the
// widgets of the panel the controller sits on.
class CDialogController : public CPMUnknown<IDialogController> {
public:
    explicit CDialogController(IPMUnknown* boss) : CPMUnknown<IDialogController>(boss) {}
    void InitializeDialogFields(IActiveContext*) override {}
    WidgetID ValidateDialogFields(IActiveContext*) override { return kInvalidWidgetID; }
    void ApplyDialogFields(IActiveContext*, const WidgetID&) override {}
    void UserCancelled() override {}

protected:
    // The panel the controller sits on (without a reference); nil when its boss has none.
    IPanelControlData* GetPanelControlData() const;
    // Each helper finds the widget in `panel` (nil: the controller's panel), deep; a missing widget or interface
    // does nothing and reads as empty, unselected or 0.
    void SetTextControlData(WidgetID widget, const PMString& text, IPanelControlData* panel = nullptr,
                            bool16 invalidate = kTrue, bool16 notify = kFalse);
    PMString GetTextControlData(WidgetID widget, IPanelControlData* panel = nullptr) const;
    void SetTriStateControlData(WidgetID widget, bool16 selected, IPanelControlData* panel = nullptr,
                                bool16 invalidate = kTrue, bool16 notify = kFalse);
    ITriStateControlData::TriState GetTriStateControlData(WidgetID widget, IPanelControlData* panel = nullptr) const;
    void SetTextValue(WidgetID widget, const PMReal& value, IPanelControlData* panel = nullptr,
                      bool16 invalidate = kTrue, bool16 notify = kFalse);
    PMReal GetTextValue(WidgetID widget, IPanelControlData* panel = nullptr, bool16* isBlank = nullptr,
                        bool16* isInvalid = nullptr) const;
    IControlView* FindWidget(WidgetID widget, IPanelControlData* panel) const;
};

// Creates a dialog; a class carrying it serves kDialogService (the service registry finds it by its class). The
// dialog's own class (its layout's root) usually carries the creator too, so that its selectable dialogs find
// the order of their panels.
class IDialogCreator : public IPMUnknown {
public:
    enum { kDefaultIID = 0x70090004 };
    // The dialog, with a reference; nil when it cannot be made.
    virtual IDialog* CreateDialog() = 0;
    // The classes of the panels of the dialog's selectable dialog, in their order (each carries IPanelCreator).
    virtual void GetOrderedPanelIDs(K2Vector<ClassID>& panels) = 0;
};

class CDialogCreator : public CPMUnknown<IDialogCreator> {
public:
    explicit CDialogCreator(IPMUnknown* boss) : CPMUnknown<IDialogCreator>(boss) {}
    void GetOrderedPanelIDs(K2Vector<ClassID>&) override {}

protected:
    // Builds the dialog from a layout of `plugin` through the application's dialog manager.
    static IDialog* CreateDialogFromLayout(PluginID plugin, int32 resourceID, IDialog::DialogType type);
};

// Says which layout makes a panel of a selectable dialog; on the panel's class, which becomes the class of the
// layout's root (so the panel's observer and controller sit on the panel). The layout is the class owner's.
class IPanelCreator : public IPMUnknown {
public:
    enum { kDefaultIID = 0x70090005 };
    virtual int32 GetPanelRsrcID() const = 0;
};

class CPanelCreator : public CPMUnknown<IPanelCreator> {
public:
    explicit CPanelCreator(IPMUnknown* boss) : CPMUnknown<IPanelCreator>(boss) {}
};

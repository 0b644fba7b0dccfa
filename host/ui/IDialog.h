// Dialogs and the dialog manager (0x11C on the application).
//
// A dialog is a window (IDialog) holding one widget tree built from a layout: its dialog panel, whose class is
// the layout root's kind (the plug-in's dialog class, carrying the dialog's controller and observer). Opening
// runs, in this order: the panels of its selectable dialogs are loaded, the controller's InitializeDialogFields,
// then AutoAttach of every observer of the tree (of a selectable dialog, the panel shown only). OK runs the
// controller's ValidateDialogFields: a widget ID other than kInvalidWidgetID keeps the dialog open with the key
// focus on that widget; otherwise ApplyDialogFields runs and the dialog closes. Cancel runs UserCancelled and
// closes. Closing detaches every observer (AutoDetach, the widgets below first); the widgets stay readable until
// the dialog itself is released, so that an opener reads what the user chose after a modal Open returns.
//
// A modal Open returns when the dialog has closed, with the reason; it is run by the modal dialog runner
// (the desktop window, or the test driver's script; ui/ModalDialogRunner.h). A modeless Open returns at once.
#pragma once

#include "base/PMString.h"
#include "objmodel/IPMUnknown.h"
#include "ui/UIIDs.h"

class IPanelControlData;
class IActiveContext;

// Where a dialog's layout comes from: a view resource of a plug-in.
struct RsrcSpec {
    static constexpr uint32 kViewRsrcType = 0x56494557;  // 'VIEW'
    int32 locale = 0;
    PluginID plugin;
    uint32 resourceType = kViewRsrcType;
    int32 resourceID = 0;
    bool16 initiallyVisible = kTrue;
};

class IDialog : public IPMUnknown {
public:
    enum { kDefaultIID = 0x70090002 };
    enum DialogType : int32 { kModeless = 0, kModal = 1 };
    enum CloseReason : int32 { kStillOpen = 0, kClosedWithOK = 1, kClosedWithCancel = 2, kNeverOpened = 3 };

    virtual DialogType GetDialogType() const = 0;
    // The dialog panel (the layout's root), without a reference.
    virtual IPanelControlData* GetDialogPanel() const = 0;

    // Opens the dialog. Modal: returns the close reason once it has closed; modeless: returns kStillOpen. A
    // dialog opens once: a second Open opens nothing and answers the close reason it has.
    virtual CloseReason Open() = 0;
    virtual bool16 IsOpen() const = 0;
    // kStillOpen while open, kNeverOpened before Open.
    virtual CloseReason GetCloseReason() const = 0;

    // What OK and Cancel do (their buttons come here through the dialog's observer). CloseWithOK answers whether
    // the dialog closed (validation may keep it open).
    virtual bool16 CloseWithOK() = 0;
    virtual void CloseWithCancel() = 0;

    virtual void SetTitle(const PMString& title) = 0;
    virtual PMString GetTitle() const = 0;
    // The widget that has the key focus (kInvalidWidgetID: none).
    virtual WidgetID GetKeyFocus() const = 0;
    virtual void SetKeyFocus(WidgetID widget) = 0;
    // The resource the dialog was built from.
    virtual RsrcSpec GetRsrcSpec() const = 0;
};

class IDialogMgr : public IPMUnknown {
public:
    enum { kDefaultIID = 0x11C };
    enum DialogState : int32 { kNoModalDialog = 0, kModalDialogOpen = 1 };

    // Builds a dialog from a layout, with a reference for the caller; nil when the layout cannot be built.
    virtual IDialog* CreateNewDialog(const RsrcSpec& spec, IDialog::DialogType type) = 0;
    // kModalDialogOpen while a modal dialog is open.
    virtual int32 GetDialogState() const = 0;
    // The open dialogs, oldest first, without a reference; the last is the top one.
    virtual int32 CountOpenDialogs() const = 0;
    virtual IDialog* GetNthOpenDialog(int32 index) const = 0;
};

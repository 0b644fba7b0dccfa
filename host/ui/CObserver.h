// Observers of the user interface: the base of every observer a panel or dialog carries, and the dialogs' own.
//
// The host calls AutoAttach when the observer's panel or dialog is shown (a dialog: after its controller's
// InitializeDialogFields) and AutoDetach when it is hidden or closed; an observer attaches to the subjects it
// wants in AutoAttach and detaches from all of them in AutoDetach. Widget notifications reach it at once through
// Update; model notifications it attached to lazily reach it after the command through LazyUpdate.
#pragma once

#include "notify/ISubject.h"
#include "objmodel/CPMUnknown.h"
#include "ui/UIIDs.h"

class IPanelControlData;
class IDialog;
class ISelectableDialogSwitcher;

class CObserver : public CPMUnknown<IObserver> {
public:
    // `observerIID`: the interface ID under which the boss carries this observer (IID_IOBSERVER, 0x11A, unless
    // the boss carries several observers).
    explicit CObserver(IPMUnknown* boss, PMIID observerIID = IID_IOBSERVER)
        : CPMUnknown<IObserver>(boss), fObserverIID(observerIID) {}

    void Update(const ClassID&, ISubject*, const PMIID&, void*) override {}
    void AutoAttach() override {}
    void AutoDetach() override {}

protected:
    PMIID GetObserverIID() const { return fObserverIID; }
    // The panel the observer sits on, or the nearest panel above it; without a reference; nil when none.
    IPanelControlData* GetPanelControlData() const;
    // Attaches to (detaches from) the subject of the widget `widget` of `panel` (nil: GetPanelControlData()),
    // found deep. True when attached (detached) now; false when it was already (was not) or the widget is
    // missing.
    bool16 AttachToWidget(WidgetID widget, PMIID protocol, IPanelControlData* panel = nullptr);
    bool16 DetachFromWidget(WidgetID widget, PMIID protocol, IPanelControlData* panel = nullptr);
    // The widget ID of the widget a notification came from; kInvalidWidgetID for a subject that is no widget.
    static WidgetID WidgetIDOf(const ISubject* subject);

private:
    PMIID fObserverIID;
};

// The observer of a dialog. On the dialog panel (the root of the dialog's layout) it attaches to the dialog's OK
// and Cancel buttons, and their clicks close the dialog (OK through validation); on a panel of a selectable
// dialog it handles no button of its own.
class CDialogObserver : public CObserver {
public:
    explicit CDialogObserver(IPMUnknown* boss, PMIID observerIID = IID_IOBSERVER) : CObserver(boss, observerIID) {}
    void AutoAttach() override;
    void AutoDetach() override;
    void Update(const ClassID& theChange, ISubject* theSubject, const PMIID& protocol, void* changedBy) override;

protected:
    // The dialog this observer belongs to, without a reference; nil when it is in none.
    IDialog* GetDialog() const;
    // True when the observer sits on its dialog's dialog panel.
    bool IsOnDialogPanel() const;
};

// The observer of a selectable dialog: besides OK and Cancel, it follows the list of panels
// (kSelectableDialogListWidgetID, a drop-down or a tree view) and shows the panel GetSelectedPanelIndex names.
class CSelectableDialogObserver : public CDialogObserver {
public:
    explicit CSelectableDialogObserver(IPMUnknown* boss, PMIID observerIID = IID_IOBSERVER)
        : CDialogObserver(boss, observerIID) {}
    void AutoAttach() override;
    void AutoDetach() override;
    void Update(const ClassID& theChange, ISubject* theSubject, const PMIID& protocol, void* changedBy) override;
    // The index of the panel to show: by default the item chosen in the drop-down list of panels.
    virtual int32 GetSelectedPanelIndex();

protected:
    // The dialog's switcher, without a reference; nil when the dialog has none.
    ISelectableDialogSwitcher* GetSwitcher() const;
};

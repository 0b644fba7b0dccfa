// An observer of the active selection: it follows the front document's selection through the active context, and
// hears when the selection changes and when the text attributes under it change.
//
// AutoAttach attaches to the active context (IID_IACTIVECONTEXT) and to the context's selection (selection
// changes, IID_ISELECTIONMANAGER, and attribute changes, IID_ISELECTIONATTRIBUTES 0x184); when the front document
// changes it leaves the old selection for the new one. Update passes each notification to a hook: a selection
// change to HandleSelectionChanged, an attribute change to HandleSelectionAttributeChanged, a change of the front
// document to HandleSelectionChanged as well (the selection is another one). A derived observer calls the base's
// Update first, then handles its own widgets.
#pragma once

#include "ui/CObserver.h"

class ISelectionManager;

// What changed, as a hook hears it: the change and its protocol; nil when the front document changed.
struct SelectionMessage {
    ClassID change;
    PMIID protocol;
};

class ActiveSelectionObserver : public CObserver {
public:
    explicit ActiveSelectionObserver(IPMUnknown* boss, PMIID observerIID = IID_IOBSERVER);
    ~ActiveSelectionObserver() override;
    void AutoAttach() override;
    void AutoDetach() override;
    void Update(const ClassID& theChange, ISubject* theSubject, const PMIID& protocol, void* changedBy) override;

protected:
    virtual void HandleSelectionChanged(const SelectionMessage* message) { (void)message; }
    virtual void HandleSelectionAttributeChanged(const SelectionMessage* message) { (void)message; }
    // The selection followed now, without a reference; nil without a front document.
    ISelectionManager* GetSelectionManager() const;

private:
    void Follow(ISelectionManager* selection);

    InterfacePtr<ISubject> fSelection;  // the subject of the selection attached to
};

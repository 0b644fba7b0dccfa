/*
 * Keeps an observer attached to the session's active-context subject and to the subject of the
 * selection that the front document currently has. When the context reports a document change, the
 * observer moves to the new selection. Follow is the only place that swaps selection attachments,
 * detaching the old one before attaching the new, so at most one selection is followed. Update
 * turns the three protocols into the two hooks, and GetSelectionManager reads back from the same
 * followed subject.
 */
#include "ui/ActiveSelectionObserver.h"

#include "app/ISession.h"
#include "db/DBIDs.h"
#include "select/ISelection.h"
#include "select/SelectIDs.h"
#include "ui/IActiveContext.h"

namespace {

// Yields null when there is no session or it has no ISubject; callers check for that before
// attaching.
ISubject* ContextSubject() {
    InterfacePtr<ISubject> subject(GetExecutionContextSession(), IID_ISUBJECT);
    return subject.get();  // the session's
}

// Each step may be missing, so the result is null without a session, an active context or a front
// document's selection.
ISelectionManager* ContextSelection() {
    ISession* session = GetExecutionContextSession();
    IActiveContext* context = session ? session->GetActiveContext() : nullptr;
    return context ? context->GetContextSelection() : nullptr;
}

}  // namespace

ActiveSelectionObserver::ActiveSelectionObserver(IPMUnknown* boss, PMIID observerIID) : CObserver(boss, observerIID) {}
ActiveSelectionObserver::~ActiveSelectionObserver() = default;

void ActiveSelectionObserver::AutoAttach() {
    if (ISubject* context = ContextSubject(); context && !context->IsAttached(this, IID_IACTIVECONTEXT))
        context->AttachObserver(this, IID_IACTIVECONTEXT);
    Follow(ContextSelection());
}

void ActiveSelectionObserver::AutoDetach() {
    Follow(nullptr);
    if (ISubject* context = ContextSubject(); context && context->IsAttached(this, IID_IACTIVECONTEXT))
        context->DetachObserver(this, IID_IACTIVECONTEXT);
}

// Only active-context notices whose changedBy points at IID_IDOCUMENT move the observer; other
// context changes are ignored. After a move, the hook gets null because the notice concerns
// another selection.
void ActiveSelectionObserver::Update(const ClassID& theChange, ISubject*, const PMIID& protocol, void* changedBy) {
    const SelectionMessage message{theChange, protocol};
    if (protocol == IID_IACTIVECONTEXT) {
        const auto* changed = static_cast<const PMIID*>(changedBy);
        if (!changed || *changed != IID_IDOCUMENT) return;
        Follow(ContextSelection());
        HandleSelectionChanged(nullptr);
    } else if (protocol == IID_ISELECTIONMANAGER) {
        HandleSelectionChanged(&message);
    } else if (protocol == IID_ISELECTIONATTRIBUTES) {
        HandleSelectionAttributeChanged(&message);
    }
}

ISelectionManager* ActiveSelectionObserver::GetSelectionManager() const {
    InterfacePtr<ISelectionManager> manager(fSelection, IID_ISELECTIONMANAGER);
    return manager.get();  // held through fSelection
}

// Comparing subjects makes a repeated follow of the same selection, or null to null, a no-op, so
// there is never a double attach or a detach of something not attached.
void ActiveSelectionObserver::Follow(ISelectionManager* selection) {
    InterfacePtr<ISubject> next(selection, IID_ISUBJECT);
    if (next.get() == fSelection.get()) return;
    if (fSelection) {
        fSelection->DetachObserver(this, IID_ISELECTIONMANAGER);
        fSelection->DetachObserver(this, IID_ISELECTIONATTRIBUTES);
    }
    fSelection = next;
    if (fSelection) {
        fSelection->AttachObserver(this, IID_ISELECTIONMANAGER);
        fSelection->AttachObserver(this, IID_ISELECTIONATTRIBUTES);
    }
}

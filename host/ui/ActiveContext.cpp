// The active context on the session.
#include "app/IFrontViewUtils.h"
#include "app/ISession.h"
#include "cmd/CommandProcessor.h"
#include "db/IDocument.h"
#include "db/IWorkspace.h"
#include "notify/ISubject.h"
#include "notify/NotifyIDs.h"
#include "objmodel/HostClasses.h"
#include "objmodel/Utils.h"
#include "select/ISelection.h"
#include "ui/IActiveContext.h"
#include "ui/IControlView.h"

namespace host::ui {
namespace {

constexpr ImplementationID kActiveContextImpl{0x70090032};

class ActiveContext final : public CPMUnknown<IActiveContext> {
public:
    explicit ActiveContext(IPMUnknown* boss) : CPMUnknown<IActiveContext>(boss) {}
    IWorkspace* GetContextWorkspace() const override {
        Utils<IFrontViewUtils> front;
        InterfacePtr<IWorkspace> workspace(front ? front->QueryActiveWorkspace() : nullptr);
        return workspace.get();  // the workspace stays in its database's instance cache
    }
    IDocument* GetContextDocument() const override {
        Utils<IFrontViewUtils> front;
        return front ? front->GetFrontDocument() : nullptr;
    }
    ISelectionManager* GetContextSelection() const override {
        InterfacePtr<IDocumentSelection> selection(GetContextDocument(), UseDefaultIID());
        InterfacePtr<ISelectionManager> manager(selection ? selection->QuerySelectionManager() : nullptr);
        return manager.get();  // the document holds its selection
    }
    IControlView* GetContextView() const override {
        Utils<IFrontViewUtils> front;
        InterfacePtr<IControlView> view(front ? front->QueryFrontLayoutView() : nullptr);
        return view.get();  // its window holds it
    }
};

// Undo and redo are told on the session's subject, where the user interface hears the active context.
void TellHistoryMoved(bool undone) {
    InterfacePtr<ISubject> session(GetExecutionContextSession(), IID_ISUBJECT);
    if (session) session->ModelChange(undone ? kHistoryUndoneMessage : kHistoryRedoneMessage, IID_ICOMMANDHISTORY);
}

[[maybe_unused]] const bool gTellsHistoryMoves = [] {
    host::cmd::CommandProcessor::AddHistoryHandler(&TellHistoryMoved);
    return true;
}();

}  // namespace
}  // namespace host::ui

using namespace host::ui;
CREATE_PMINTERFACE(ActiveContext, kActiveContextImpl);
HOST_ADDIN({kSessionBoss, {{IID_IACTIVECONTEXT, kActiveContextImpl}, {IID_ISUBJECT, kSubjectImpl}}});

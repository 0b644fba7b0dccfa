// The front view and the active selection: the front document (the one created or opened last), its
// workspace, and its selection. Every document carries its selection (IDocumentSelection).
#include "app/AppIDs.h"
#include "app/IApplication.h"
#include "app/IFrontViewUtils.h"
#include "app/ISession.h"
#include "app/Session.h"
#include "db/DBIDs.h"
#include "db/IDocument.h"
#include "db/IWorkspace.h"
#include "objmodel/CPMUnknown.h"
#include "objmodel/HostClasses.h"
#include "objmodel/ObjectModel.h"
#include "objmodel/Utils.h"
#include "select/ISelection.h"

namespace host::app {
namespace {

constexpr PMIID IID_IFRONTVIEWUTILS{IFrontViewUtils::kDefaultIID};
constexpr ImplementationID kFrontViewUtilsImpl{0x70070020};
constexpr ImplementationID kSelectionUtilsImpl{0x70070021};

IDocument* FrontDocument() {
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    return application ? application->GetFrontDocument() : nullptr;
}

class FrontViewUtils final : public CPMUnknown<IFrontViewUtils> {
public:
    explicit FrontViewUtils(IPMUnknown* boss) : CPMUnknown<IFrontViewUtils>(boss) {}
    IDocument* GetFrontDocument() const override { return FrontDocument(); }
    IWorkspace* QueryActiveWorkspace() const override {
        if (IDocument* document = FrontDocument()) {
            InterfacePtr<IWorkspace> workspace(document->GetDocWorkSpace(), UseDefaultIID());
            return workspace.forget();
        }
        ISession* session = GetExecutionContextSession();
        return session ? session->QueryWorkspace() : nullptr;
    }
};

class SelectionUtils final : public CPMUnknown<ISelectionUtils> {
public:
    explicit SelectionUtils(IPMUnknown* boss) : CPMUnknown<ISelectionUtils>(boss) {}
    ISelectionManager* QueryActiveSelection() const override {
        InterfacePtr<IDocumentSelection> selection(FrontDocument(), UseDefaultIID());
        return selection ? selection->QuerySelectionManager() : nullptr;
    }
};

}  // namespace
}  // namespace host::app

using namespace host::app;
CREATE_PMINTERFACE(FrontViewUtils, kFrontViewUtilsImpl);
CREATE_PMINTERFACE(SelectionUtils, kSelectionUtilsImpl);

HOST_ADDIN({kUtilsBoss, {{IID_IFRONTVIEWUTILS, kFrontViewUtilsImpl}, {IID_ISELECTIONUTILS, kSelectionUtilsImpl}}});
HOST_ADDIN({kDocBoss, {{IID_IDOCUMENTSELECTION, kDocumentSelectionImpl}}});

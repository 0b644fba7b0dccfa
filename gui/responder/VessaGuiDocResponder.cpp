// Keeps the fitting panel's style list current when a document is created, opened or closed: an opened
// document lists its own workspace's styles, the others the active workspace's.
#include "gui/helper/VessaGUIHelper.h"
#include "gui/plugin/GuiIDs.h"

#include "app/Services.h"
#include "db/IDocument.h"
#include "db/IWorkspace.h"
#include "objmodel/IServiceProvider.h"
#include "ui/HostRequests.h"
#include "ui/UIIDs.h"

namespace corvane::gui {
namespace {


class VessaGuiDocResponder final : public CResponder {
public:
    explicit VessaGuiDocResponder(IPMUnknown* boss) : CResponder(boss) {}

    void Respond(ISignalMgr* signalMgr) override {
        InterfacePtr<IDocumentSignalData> data(signalMgr, UseDefaultIID());
        if (!data) return;
        const UIDRef document = data->GetDocument();
        const ServiceID signal = signalMgr->GetServiceID();
        // The host asks responders to leave this signal alone: the signal's data, or the document it names, says so.
        InterfacePtr<IDocumentSignalQuery> asked(data, UseDefaultIID());
        InterfacePtr<IDocumentSignalQuery> documentAsked(document, UseDefaultIID());
        if ((asked && asked->Answer()) || (documentAsked && documentAsked->Answer())) return;
        if (signal == kAfterNewDocSignalResponderService || signal == kAfterCloseDocSignalResponderService) {
            VessaGUIHelper().UpdatePaletteStyleList(nullptr, nullptr);
        } else if (signal == kAfterOpenDocSignalResponderService) {
            InterfacePtr<IDocument> opened(document, UseDefaultIID());
            InterfacePtr<IWorkspace> workspace(opened ? opened->GetDocWorkSpace() : UIDRef(), UseDefaultIID());
            if (workspace) VessaGUIHelper().UpdatePaletteStyleList(workspace.get(), nullptr);
        }
    }
};

class VessaGuiDocResponderServiceProvider final : public CServiceProvider {
public:
    explicit VessaGuiDocResponderServiceProvider(IPMUnknown* boss)
        : CServiceProvider(boss, {kAfterCloseDocSignalResponderService, kAfterOpenDocSignalResponderService,
                                  kAfterNewDocSignalResponderService}) {}
    void GetName(PMString* name) override {
        if (name) *name = "0x10BA00alkVessaGuiDocResponderServiceStringKey";
    }
};

}  // namespace
}  // namespace corvane::gui

CREATE_PMINTERFACE(corvane::gui::VessaGuiDocResponder, kVessaGuiDocResponderImpl);
CREATE_PMINTERFACE(corvane::gui::VessaGuiDocResponderServiceProvider, kVessaGuiDocResponderServiceProviderImpl);

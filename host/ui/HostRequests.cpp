/*
 * Implements three host interfaces that answer their calls without acting. Panel requests and
 * attached views are only recorded in call order for later reading, and the document query answers
 * false. Each class is registered under a local implementation ID. HOST_ADDIN then adds it to an
 * existing class (dialog panels, the utilities object, documents), so each object of those classes
 * gets one.
 */
#include "ui/HostRequests.h"

#include "db/DBIDs.h"
#include "ui/IControlView.h"
#include "objmodel/HostClasses.h"
#include "objmodel/Utils.h"

namespace {

constexpr ImplementationID kPanelHostRequestsImpl{0x70090044};
constexpr ImplementationID kViewHostRequestsImpl{0x70090046};
constexpr ImplementationID kDocumentSignalQueryImpl{0x70090047};

class PanelHostRequests final : public CPMUnknown<IPanelHostRequests> {
public:
    explicit PanelHostRequests(IPMUnknown* boss) : CPMUnknown<IPanelHostRequests>(boss) {}
    // Keeps every selector in call order, repeats included; GetRequests returns the vector by
    // value.
    void Request(uint32 selector) override { fRequests.push_back(selector); }
    K2Vector<uint32> GetRequests() const override { return fRequests; }

private:
    K2Vector<uint32> fRequests;
};
class ViewHostRequests final : public CPMUnknown<IViewHostRequests> {
public:
    explicit ViewHostRequests(IPMUnknown* boss) : CPMUnknown<IViewHostRequests>(boss) {}
    void ViewCreated(IControlView*) override {}
    void ViewAttached(IControlView* view) override {
        // A nil view is skipped. ViewCreated records nothing, so only attachments appear in
        // GetAttachedViews.
        if (view) fAttached.push_back(view->GetWidgetID());
    }
    K2Vector<WidgetID> GetAttachedViews() const override { return fAttached; }

private:
    K2Vector<WidgetID> fAttached;
};
class DocumentSignalQuery final : public CPMUnknown<IDocumentSignalQuery> {
public:
    explicit DocumentSignalQuery(IPMUnknown* boss) : CPMUnknown<IDocumentSignalQuery>(boss) {}
    // Answers kFalse on every call, whatever the document.
    bool16 Answer() const override { return kFalse; }
};

}  // namespace

CREATE_PMINTERFACE(PanelHostRequests, kPanelHostRequestsImpl);
CREATE_PMINTERFACE(ViewHostRequests, kViewHostRequestsImpl);
CREATE_PMINTERFACE(DocumentSignalQuery, kDocumentSignalQueryImpl);
HOST_ADDIN({kDialogPanelBoss, {{IID_IPANELHOSTREQUESTS, kPanelHostRequestsImpl}}});
HOST_ADDIN({kUtilsBoss, {{IID_IVIEWHOSTREQUESTS, kViewHostRequestsImpl}}});
HOST_ADDIN({kDocBoss, {{IID_IDOCUMENTSIGNALQUERY, kDocumentSignalQueryImpl}}});

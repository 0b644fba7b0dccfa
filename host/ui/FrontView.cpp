// Document windows, the front view and the active selection, the command that scrolls a layout view, and the
// active context's broadcast when the front document changes.
#include "app/AppIDs.h"
#include "app/IApplication.h"
#include "app/IFrontViewUtils.h"
#include "app/ISession.h"
#include "app/Services.h"
#include "cmd/ICommand.h"
#include "db/IDocument.h"
#include "db/IWorkspace.h"
#include "layout/ISpread.h"
#include "notify/ISubject.h"
#include "objmodel/HostClasses.h"
#include "objmodel/IDataBase.h"
#include "objmodel/Utils.h"
#include "select/ISelection.h"
#include "ui/IActiveContext.h"
#include "ui/IControlView.h"
#include "ui/IDocumentPresentation.h"
#include "ui/IWidgetData.h"
#include "ui/UIListener.h"
#include "ui/UIState.h"
#include "ui/WidgetSupport.h"

#include <algorithm>
#include <vector>

namespace host::ui {
namespace {

constexpr ImplementationID kPresentationImpl{0x7009003D};
constexpr ImplementationID kPresentationUtilsImpl{0x7009003E};
constexpr ImplementationID kFrontViewUtilsImpl{0x7009003F};
constexpr ImplementationID kSelectionUtilsImpl{0x70090040};
constexpr ImplementationID kScrollToPointCmdImpl{0x70090041};
constexpr ImplementationID kUIResponderImpl{0x70090042};
constexpr ImplementationID kUIResponderProviderImpl{0x70090043};
constexpr ClassID kUIDocumentResponderBoss{0x70090026};

// State shared by every class in this file. The windows list is the single source for window order
// and for the front window.
struct FrontState {
    std::vector<InterfacePtr<IDocumentPresentation>> windows;  // the front one last
    IDataBase* closing = nullptr;      // a document between its before-close and after-close signals
    IDataBase* contextDocument = nullptr;  // the document the active context last broadcast
};

// Allocated once and never destroyed. ResetPresentations replaces its contents.
FrontState& State() {
    static auto* s = new FrontState;  // reset when the session ends
    return *s;
}

IApplication* Application() {
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> app(session ? session->QueryApplication() : nullptr);
    return app.get();  // the session holds it
}

// A null database is never reported as open, even when a document yields a null database.
bool IsOpenDocument(IDataBase* db) {
    IApplication* app = Application();
    for (int32 i = 0, n = app ? app->CountDocuments() : 0; i < n; ++i)
        if (::GetDataBase(app->GetNthDocument(i)) == db) return db != nullptr;
    return false;
}

IDocument* DocumentOf(IDataBase* db) {
    InterfacePtr<IDocument> doc(db, db ? db->GetRootUID() : kInvalidUID, IID_IDOCUMENT);
    return doc.get();  // in its database's instance cache
}

// The front document: the front window's, else the one created or opened last; never one that is closing.
IDocument* FrontDocument() {
    // Walks from the front window backward, skipping a document that is closing or is no longer
    // among the application's documents.
    for (auto it = State().windows.rbegin(); it != State().windows.rend(); ++it) {
        IDataBase* db = (*it)->GetDocument().GetDataBase();
        if (db != State().closing && IsOpenDocument(db)) return DocumentOf(db);
    }
    IApplication* app = Application();
    // The fallback walks the application's documents from the last one back, still skipping the
    // closing one.
    for (int32 i = app ? app->CountDocuments() - 1 : -1; i >= 0; --i)
        if (IDocument* doc = app->GetNthDocument(i); doc && ::GetDataBase(doc) != State().closing) return doc;
    return nullptr;
}

// The frontmost window showing the front document. When that document came from the fallback and
// has no window, the result is nullptr.
IDocumentPresentation* FrontWindow() {
    IDataBase* front = ::GetDataBase(FrontDocument());
    for (auto it = State().windows.rbegin(); it != State().windows.rend(); ++it)
        if ((*it)->GetDocument().GetDataBase() == front) return it->get();
    return nullptr;
}

// Broadcasts on the active context's subject when the front document is not the one it last broadcast.
void ContextMayHaveChanged() {
    IDataBase* now = ::GetDataBase(FrontDocument());
    // Compared by database, so repeated calls with no change broadcast nothing. The message names
    // IID_IDOCUMENT as what changed.
    if (now == State().contextDocument) return;
    State().contextDocument = now;
    InterfacePtr<ISubject> subject(GetExecutionContextSession(), IID_ISUBJECT);
    PMIID changed = IID_IDOCUMENT;
    if (subject) subject->ModelChange(kActiveContextChangedMessage, IID_IACTIVECONTEXT, &changed);
}

// ---- The layout view and the window ---------------------------------------------------------------------------

class LayoutViewData final : public CPMUnknown<ILayoutViewData> {
public:
    explicit LayoutViewData(IPMUnknown* boss) : CPMUnknown<ILayoutViewData>(boss) {}
    UIDRef GetDocument() const override { return fDocument; }
    UID GetShownSpread() const override { return fSpread; }
    PMPoint GetCenter() const override { return fCenter; }
    // An invalid spread keeps the current spread and moves only the centre. A valid spread missing
    // from the document's list returns kFalse and changes nothing.
    bool16 ShowPoint(UID spread, const PMPoint& center, bool16 invalidate) override {
        if (spread.IsValid()) {
            InterfacePtr<ISpreadList> spreads(DocumentOf(fDocument.GetDataBase()), UseDefaultIID());
            if (!spreads || spreads->GetSpreadIndex(spread) < 0) return kFalse;
            fSpread = spread;
        }
        fCenter = center;
        Changed(this, WidgetChange::kView, invalidate);
        return kTrue;
    }
    // Shows the document's first spread, or an invalid UID when the document has none. The centre
    // is left as it was.
    void SetDocument(const UIDRef& document) {
        fDocument = document;
        InterfacePtr<ISpreadList> spreads(DocumentOf(document.GetDataBase()), UseDefaultIID());
        fSpread = spreads && spreads->GetSpreadCount() > 0 ? spreads->GetNthSpreadUID(0) : kInvalidUID;
    }

private:
    UIDRef fDocument;
    UID fSpread;
    PMPoint fCenter;
};

// A window onto one document. It owns its own layout view widget, which SetDocument creates.
class DocumentPresentation final : public CPMUnknown<IDocumentPresentation> {
public:
    explicit DocumentPresentation(IPMUnknown* boss) : CPMUnknown<IDocumentPresentation>(boss) {}
    UIDRef GetDocument() const override { return fDocument; }
    IControlView* GetLayoutView() const override { return fView.get(); }
    void SetDocument(const UIDRef& document) {
        fDocument = document;
        // Each call creates a new layout view, and the view held before is released.
        fView.reset(CreateObject2<IControlView>(kLayoutViewWidgetBoss));
        InterfacePtr<ILayoutViewData> data(fView, IID_ILAYOUTVIEWDATA);
        if (auto* mine = dynamic_cast<LayoutViewData*>(data.get())) mine->SetDocument(document);
    }

private:
    UIDRef fDocument;
    InterfacePtr<IControlView> fView;
};

// Removes every window of `db`. Listeners are told only when something was removed.
void CloseWindowsOf(IDataBase* db) {
    const size_t before = State().windows.size();
    std::erase_if(State().windows, [db](const auto& w) { return w->GetDocument().GetDataBase() == db; });
    if (State().windows.size() != before) Tell::PresentationsChanged();
}

class PresentationUtils final : public CPMUnknown<IDocumentPresentationUtils> {
public:
    explicit PresentationUtils(IPMUnknown* boss) : CPMUnknown<IDocumentPresentationUtils>(boss) {}
    // Index 0 is the back window and the last index is the front one.
    int32 CountPresentations() const override { return static_cast<int32>(State().windows.size()); }
    IDocumentPresentation* GetNthPresentation(int32 index) const override {
        return index >= 0 && index < CountPresentations() ? State().windows[static_cast<size_t>(index)].get()
                                                          : nullptr;
    }
    // The result carries an added reference for the caller. A null document finds nothing, and an
    // empty criterion matches the first window of the document.
    IDocumentPresentation* QueryPresentation(const IDocument* document, const Criterion& criterion) const override {
        IDataBase* db = ::GetDataBase(document);
        for (const auto& w : State().windows)
            if (db && w->GetDocument().GetDataBase() == db && (!criterion || criterion(w.get()))) {
                w->AddRef();
                return w.get();
            }
        return nullptr;
    }
    // A document that is not open, or is closing, gets no window. A document that is already shown
    // is brought to the front rather than given a second window.
    IDocumentPresentation* OpenPresentation(const UIDRef& document) override {
        IDataBase* db = document.GetDataBase();
        if (!IsOpenDocument(db) || db == State().closing) return nullptr;
        InterfacePtr<IDocumentPresentation> window(QueryPresentation(DocumentOf(db), Criterion()));
        if (window) {
            BringToFront(window);
            // The returned pointer stays valid because the windows list keeps its own reference.
            return window.get();
        }
        window.reset(CreateObject2<IDocumentPresentation>(kDocumentPresentationBoss));
        auto* mine = dynamic_cast<DocumentPresentation*>(window.get());
        if (!mine) return nullptr;
        mine->SetDocument(UIDRef(db, db->GetRootUID()));
        // Pushed last, so the new window becomes the front one.
        State().windows.push_back(window);
        Tell::PresentationsChanged();
        ContextMayHaveChanged();
        return window.get();
    }
    void ClosePresentation(IDocumentPresentation* presentation) override {
        // Holds a reference so the presentation outlives its removal from the list while the
        // notifications below run.
        InterfacePtr<IDocumentPresentation> keep(presentation, IID_IDOCUMENTPRESENTATION);
        const size_t before = State().windows.size();
        std::erase_if(State().windows, [presentation](const auto& w) { return w.get() == presentation; });
        if (State().windows.size() == before) return;
        Tell::PresentationsChanged();
        ContextMayHaveChanged();
    }
    void BringToFront(IDocumentPresentation* presentation) override {
        auto& w = State().windows;
        auto it = std::find_if(w.begin(), w.end(), [presentation](const auto& x) { return x.get() == presentation; });
        // A window that is not in the list, or is already in front, causes no notification.
        if (it == w.end() || it + 1 == w.end()) return;
        // Example: windows [A, B, C] with A brought forward become [B, C, A].
        std::rotate(it, it + 1, w.end());
        Tell::PresentationsChanged();
        ContextMayHaveChanged();
    }
};

// ---- The front view and the active selection -------------------------------------------------------------------

class ScrollToPointCmd final : public Command {
public:
    // The command cannot be undone. MakeScrollToPointCmd fills the public fields before the
    // command runs.
    explicit ScrollToPointCmd(IPMUnknown* boss) : Command(boss) { SetUndoability(kNoUndo); }
    InterfacePtr<IControlView> view;
    PMReal scale = 1;
    PMPoint center;
    UID spread;

protected:
    void Do() override {
        InterfacePtr<ILayoutViewData> data(view, IID_ILAYOUTVIEWDATA);
        InterfacePtr<IViewScale> viewScale(view, IID_IVIEWSCALE);
        // Missing interfaces, or a spread the view refuses, set the global error code, and the
        // scale is left unchanged.
        if (!data || !viewScale || !data->ShowPoint(spread, center, kTrue)) {
            ErrorUtils::PMSetGlobalErrorCode(kInvalidParameterError);
            return;
        }
        viewScale->SetScale(scale, scale, kTrue);
    }
};

class FrontViewUtils final : public CPMUnknown<IFrontViewUtils> {
public:
    explicit FrontViewUtils(IPMUnknown* boss) : CPMUnknown<IFrontViewUtils>(boss) {}
    IDocument* GetFrontDocument() const override { return FrontDocument(); }
    // The front document's workspace, with a reference handed to the caller by forget. When there
    // is no front document, the session's workspace.
    IWorkspace* QueryActiveWorkspace() const override {
        if (IDocument* document = FrontDocument()) {
            InterfacePtr<IWorkspace> workspace(document->GetDocWorkSpace(), UseDefaultIID());
            return workspace.forget();
        }
        ISession* session = GetExecutionContextSession();
        return session ? session->QueryWorkspace() : nullptr;
    }
    IControlView* QueryFrontLayoutView() const override {
        IDocumentPresentation* window = FrontWindow();
        IControlView* view = window ? window->GetLayoutView() : nullptr;
        // The reference is added for the caller, who must release it.
        if (view) view->AddRef();
        return view;
    }
    UID GetCurrentSpread(IControlView* layoutView) const override {
        InterfacePtr<ILayoutViewData> data(layoutView, IID_ILAYOUTVIEWDATA);
        return data ? data->GetShownSpread() : kInvalidUID;
    }
    ICommand* MakeScrollToPointCmd(IControlView* layoutView, int32, int32, int32, const PMReal& scale,
                                   const PMPoint& center, UID spread) const override {
        if (!InterfacePtr<ILayoutViewData>(layoutView, IID_ILAYOUTVIEWDATA)) return nullptr;
        InterfacePtr<ICommand> cmd(CmdUtils::CreateCommand(kScrollToPointCmdBoss));
        auto* mine = dynamic_cast<ScrollToPointCmd*>(cmd.get());
        if (!mine) return nullptr;
        // The reference is added first because reset adopts the pointer, so the command holds its
        // own reference to the view.
        layoutView->AddRef();
        mine->view.reset(layoutView);
        mine->scale = scale;
        mine->center = center;
        mine->spread = spread;
        // forget passes the creation reference to the caller, who owns the command.
        return cmd.forget();
    }
};

class SelectionUtils final : public CPMUnknown<ISelectionUtils> {
public:
    explicit SelectionUtils(IPMUnknown* boss) : CPMUnknown<ISelectionUtils>(boss) {}
    ISelectionManager* QueryActiveSelection() const override {
        // The front document's selection manager, or null when there is no front document or it
        // has no selection.
        InterfacePtr<IDocumentSelection> selection(FrontDocument(), UseDefaultIID());
        return selection ? selection->QuerySelectionManager() : nullptr;
    }
};

// ---- Following the documents -----------------------------------------------------------------------------------

class UIResponderProvider final : public CServiceProvider {
public:
    // Subscribes this boss's responder to the new, open, before-close and after-close document
    // signals.
    explicit UIResponderProvider(IPMUnknown* boss)
        : CServiceProvider(boss, {kAfterNewDocSignalResponderService, kAfterOpenDocSignalResponderService,
                                  kBeforeCloseDocSignalResponderService, kAfterCloseDocSignalResponderService}) {}
};

// After every document signal (the plug-ins' responders have run): the windows and the active context follow.
class UIResponder final : public CResponder {
public:
    explicit UIResponder(IPMUnknown* boss) : CResponder(boss) {}
    // On before-close, the closing document is recorded and its windows are dropped at once, so
    // FrontDocument already skips it. After-close clears the record. Every signal, new and open
    // included, then rechecks the active context.
    void Respond(ISignalMgr* signal) override {
        if (!signal) return;
        InterfacePtr<IDocumentSignalData> data(signal, IID_IDOCUMENTSIGNALDATA);
        const ServiceID id = signal->GetServiceID();
        if (id == kBeforeCloseDocSignalResponderService) {
            State().closing = data ? data->GetDocument().GetDataBase() : nullptr;
            CloseWindowsOf(State().closing);
        } else if (id == kAfterCloseDocSignalResponderService) {
            State().closing = nullptr;
        }
        ContextMayHaveChanged();
    }
};

}  // namespace

// Drops every window and forgets both the closing document and the context document, so the next
// ContextMayHaveChanged broadcasts if any document is in front.
void ResetPresentations() { State() = FrontState(); }

}  // namespace host::ui

using namespace host::ui;
CREATE_PMINTERFACE(LayoutViewData, kLayoutViewDataImpl);
CREATE_PMINTERFACE(DocumentPresentation, kPresentationImpl);
CREATE_PMINTERFACE(PresentationUtils, kPresentationUtilsImpl);
CREATE_PMINTERFACE(FrontViewUtils, kFrontViewUtilsImpl);
CREATE_PMINTERFACE(SelectionUtils, kSelectionUtilsImpl);
CREATE_PMINTERFACE(ScrollToPointCmd, kScrollToPointCmdImpl);
CREATE_PMINTERFACE(UIResponder, kUIResponderImpl);
CREATE_PMINTERFACE(UIResponderProvider, kUIResponderProviderImpl);
HOST_ADDIN({kLayoutViewWidgetBoss, {{IID_ILAYOUTVIEWDATA, kLayoutViewDataImpl}}});
HOST_CLASS({kDocumentPresentationBoss,
            kInvalidClass,
            {{IID_IDOCUMENTPRESENTATION, kPresentationImpl}},
            "kDocumentPresentationBoss"});
HOST_CLASS({kScrollToPointCmdBoss, kInvalidClass, {{IID_ICOMMAND, kScrollToPointCmdImpl}}, "kScrollToPointCmdBoss"});
HOST_CLASS({kUIDocumentResponderBoss,
            kInvalidClass,
            {{IID_ISERVICEPROVIDER, kUIResponderProviderImpl}, {IID_IRESPONDER, kUIResponderImpl}},
            "kUIDocumentResponderBoss"});
// The three utility implementations are added to the utils boss, so each one is reached through
// that boss.
HOST_ADDIN({kUtilsBoss,
            {{PMIID(IFrontViewUtils::kDefaultIID), kFrontViewUtilsImpl},
             {IID_ISELECTIONUTILS, kSelectionUtilsImpl},
             {IID_IDOCUMENTPRESENTATIONUTILS, kPresentationUtilsImpl}}});

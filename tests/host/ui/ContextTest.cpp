// The active context and the document windows: the front document, the broadcast when it changes, documents
// without a window, the scroll command that changes only the view, the active selection observer, the host calls
// answered harmlessly, and the order of document responders.
#include "support/DescribedDocumentTest.h"

#include "app/IFrontViewUtils.h"
#include "app/ISession.h"
#include "app/Services.h"
#include "db/IDocument.h"
#include "db/IWorkspace.h"
#include "layout/ISpread.h"
#include "notify/ISubject.h"
#include "objmodel/HostClasses.h"
#include "objmodel/IDataBase.h"
#include "objmodel/Utils.h"
#include "select/ISelection.h"
#include "support/InProcessPlugIn.h"
#include "text/TextIDs.h"
#include "ui/ActiveSelectionObserver.h"
#include "ui/HostRequests.h"
#include "ui/IActiveContext.h"
#include "ui/IControlView.h"
#include "ui/IDocumentPresentation.h"
#include "ui/IWidgetData.h"

namespace {

constexpr ClassID kWatcherBoss{0x7F0B60};
constexpr ImplementationID kWatcherImpl{0x7F0B60};

// Hears the active context and the active selection.
std::vector<std::string>& Responded();

class Watcher final : public ActiveSelectionObserver {
public:
    explicit Watcher(IPMUnknown* boss) : ActiveSelectionObserver(boss) {}
    // The context entry is recorded before the base class runs, so in Heard it precedes the
    // selection entry for the same change.
    void Update(const ClassID& change, ISubject* subject, const PMIID& protocol, void* changedBy) override {
        if (protocol == IID_IACTIVECONTEXT) {
            ISession* session = GetExecutionContextSession();
            IDocument* doc = session->GetActiveContext()->GetContextDocument();
            heard.push_back("context " + (doc ? doc->GetName().GetString() : std::string("none")));
            Responded().push_back("context");
        }
        ActiveSelectionObserver::Update(change, subject, protocol, changedBy);
    }
    void HandleSelectionChanged(const SelectionMessage* message) override {
        // A null message is recorded as a selection in another document, which is what the tests
        // hear after each change of the context document.
        heard.push_back(message ? "selection" : "selection of another document");
    }
    void HandleSelectionAttributeChanged(const SelectionMessage*) override {
        // The sequence depth is recorded so the tests can check that attribute changes are never
        // heard while a sequence is open.
        heard.push_back(CmdUtils::GetSequenceDepth() > 0 ? "attributes, inside a sequence" : "attributes");
    }
    std::vector<std::string> heard;
};

CREATE_PMINTERFACE(Watcher, kWatcherImpl);
// The class exposes only IObserver, bound to Watcher, which makes the downcast in Heard valid.
HOST_CLASS({kWatcherBoss, kInvalidClass, {{IID_IOBSERVER, kWatcherImpl}}, "watcher"});

// Runs with no plug-ins. The watcher member is built before the constructor body, so it can attach
// there, and it detaches again in the destructor.
class ContextTest : public DescribedDocumentTest<HostSession::kNoPlugIns> {
protected:
    ContextTest() { watcher->AutoAttach(); }
    ~ContextTest() override { watcher->AutoDetach(); }
    std::vector<std::string>& Heard() { return static_cast<Watcher*>(watcher.get())->heard; }
    static IDocument* ContextDocument() { return GetExecutionContextSession()->GetActiveContext()->GetContextDocument(); }
    static IDocumentPresentationUtils* Windows() {
        Utils<IDocumentPresentationUtils> windows;
        return windows.get();  // the utilities object holds it
    }
    static IDocument* Doc(const UIDRef& ref) {
        InterfacePtr<IDocument> doc(ref, UseDefaultIID());
        return doc.get();  // in its database's instance cache
    }

    // Each fixture makes its own watcher object.
    InterfacePtr<IObserver> watcher{CreateObject2<IObserver>(kWatcherBoss)};
};

// Without windows, each new document becomes the context and is heard once. Opening a window
// brings its document to the front. Reopening the same window changes nothing. Closing the front
// document first moves the context to the other document, then closes its window.
TEST_F(ContextTest, TheContextFollowsTheFrontDocumentAndSaysSoOnce) {
    InterfacePtr<IApplication> app = fSession.Application();
    const UIDRef first = fSession.NewDocument();
    const UIDRef second = fSession.NewDocument();
    EXPECT_EQ(Heard(), (std::vector<std::string>{"context Untitled-1", "selection of another document",
                                                  "context Untitled-2", "selection of another document"}));
    EXPECT_EQ(ContextDocument(), Doc(second)) << "without windows: the document made last";
    Heard().clear();
    ASSERT_TRUE(Windows()->OpenPresentation(first));
    EXPECT_EQ(ContextDocument(), Doc(first)) << "the front window's document";
    EXPECT_EQ(Heard(), (std::vector<std::string>{"context Untitled-1", "selection of another document"}));
    Heard().clear();
    ASSERT_TRUE(Windows()->OpenPresentation(first)) << "its window again";
    EXPECT_TRUE(Heard().empty()) << "nothing changed";
    ASSERT_EQ(app->CloseDocument(Doc(first)), kSuccess);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"context Untitled-2", "selection of another document"}))
        << "the context left the document before it closed";
    EXPECT_EQ(Windows()->CountPresentations(), 0) << "its window closed with it";
}

// A document made while a window is up does not take the context. It gets no window, and the front
// layout view and the context view stay the shown window's. Once that window closes, the context
// falls back to the document made last.
TEST_F(ContextTest, ADocumentOpenedWithoutAWindowDoesNotComeToTheFront) {
    const UIDRef shown = fSession.NewDocument();
    IDocumentPresentation* window = Windows()->OpenPresentation(shown);
    ASSERT_TRUE(window);
    Heard().clear();
    const UIDRef hidden = fSession.NewDocument();
    EXPECT_EQ(ContextDocument(), Doc(shown));
    EXPECT_TRUE(Heard().empty());
    EXPECT_FALSE(InterfacePtr<IDocumentPresentation>(Windows()->QueryPresentation(Doc(hidden))));
    EXPECT_TRUE(InterfacePtr<IDocumentPresentation>(Windows()->QueryPresentation(Doc(shown))));
    Utils<IFrontViewUtils> front;
    InterfacePtr<IControlView> view(front->QueryFrontLayoutView());
    EXPECT_EQ(view.get(), window->GetLayoutView());
    EXPECT_EQ(GetExecutionContextSession()->GetActiveContext()->GetContextView(), window->GetLayoutView());
    Windows()->ClosePresentation(window);
    EXPECT_EQ(ContextDocument(), Doc(hidden)) << "no window left: the document made last";
}

// The scroll command sets the view's centre, current spread and scale but adds no undo step and
// leaves the database unmodified. Without a view, no command is made.
TEST_F(ContextTest, ScrollingToAPointChangesOnlyTheView) {
    Load(R"({"pages": 2, "stories": {"s": ["Some text."]}})");
    ASSERT_TRUE(Windows()->OpenPresentation(fBuilt.document));
    Utils<IFrontViewUtils> front;
    InterfacePtr<IControlView> view(front->QueryFrontLayoutView());
    // The depth is taken before the command so that an unchanged depth afterwards shows no undo
    // step was added.
    const int32 depth = CmdUtils::GetUndoDepth();
    InterfacePtr<ISpreadList> spreads(Doc(fBuilt.document), UseDefaultIID());
    // The spread list counts from zero, so count minus one is the last spread.
    const UID last = spreads->GetNthSpreadUID(spreads->GetSpreadCount() - 1);
    InterfacePtr<ICommand> scroll(front->MakeScrollToPointCmd(view, 2, 1, 0, 1.5, PMPoint(100, 200), last));
    ASSERT_TRUE(scroll);
    ASSERT_EQ(CmdUtils::ProcessCommand(scroll), kSuccess);
    InterfacePtr<ILayoutViewData> data(view, IID_ILAYOUTVIEWDATA);
    EXPECT_EQ(data->GetCenter(), PMPoint(100, 200));
    EXPECT_EQ(front->GetCurrentSpread(view), last);
    EXPECT_EQ(InterfacePtr<IViewScale>(view, IID_IVIEWSCALE)->GetXScale(), PMReal(1.5));
    EXPECT_EQ(CmdUtils::GetUndoDepth(), depth) << "no undo step";
    EXPECT_FALSE(fDB->IsModified());
    EXPECT_FALSE(front->MakeScrollToPointCmd(nullptr, 2, 1, 0, 1, PMPoint(), kInvalidUID));
}

// The selection covers characters 0 to 4. Two changes inside it, made within one sequence, are
// heard once, after the sequence closes. A change to characters 10 to 14 falls outside the
// selection and is not heard at all.
TEST_F(ContextTest, AttributeChangesUnderTheSelectionAreHeardAfterTheOutermostSequence) {
    Load(R"({"stories": {"s": ["Some text to select."]}})");
    InterfacePtr<ITextSelectionSuite> select(GetExecutionContextSession()->GetActiveContext()->GetContextSelection(),
                                             UseDefaultIID());
    ASSERT_TRUE(select);
    Heard().clear();
    ASSERT_TRUE(select->SetTextSelection(UIDRef(fDB, fBuilt.Story("s")), RangeData(0, 4),
                                         ITextSelectionSuite::kDontScroll, nullptr));
    EXPECT_EQ(Heard(), std::vector<std::string>{"selection"});
    Heard().clear();
    {
        // The sequence stays open until this object leaves the block at the closing brace.
        CmdUtils::SequenceContext outer;
        ASSERT_EQ(Apply(0, 4, {{kTextAttrPointSizeBoss, 14}}, kCharAttrStrandBoss), kSuccess);
        ASSERT_EQ(Apply(1, 3, {{kTextAttrPointSizeBoss, 15}}, kCharAttrStrandBoss), kSuccess);
        EXPECT_TRUE(Heard().empty()) << "never while the sequence is open";
    }
    EXPECT_EQ(Heard(), std::vector<std::string>{"attributes"}) << "once, after it";
    Heard().clear();
    ASSERT_EQ(Apply(10, 14, {{kTextAttrPointSizeBoss, 16}}, kCharAttrStrandBoss), kSuccess);
    EXPECT_TRUE(Heard().empty()) << "text outside the selection";
}

// A signal query on a new document answers false. Attaching a null view remembers nothing. A panel
// keeps each request value it was given, in order.
TEST_F(ContextTest, TheHostCallsWithoutMeaningAreAnsweredHarmlesslyAndRemembered) {
    const UIDRef doc = fSession.NewDocument();
    InterfacePtr<IDocumentSignalQuery> query(doc, IID_IDOCUMENTSIGNALQUERY);
    ASSERT_TRUE(query);
    EXPECT_FALSE(query->Answer());
    Utils<IViewHostRequests> views;
    ASSERT_TRUE(views);
    views->ViewAttached(nullptr);
    EXPECT_TRUE(views->GetAttachedViews().empty()) << "no view, nothing remembered";
    InterfacePtr<IPanelHostRequests> panel(CreateObject2<IPanelHostRequests>(kDialogPanelBoss));
    ASSERT_TRUE(panel);
    panel->Request(0xCA0C);
    panel->Request(7);
    EXPECT_EQ(panel->GetRequests(), (K2Vector<uint32>{0xCA0C, 7}));
}

// ---- The order of document responders ----------------------------------------------------------------------

std::vector<std::string>& Responded() {
    // A function-local static shared by the Watcher and the responders. It outlives each test, so
    // a test that reads it clears it first.
    static std::vector<std::string> r;
    return r;
}

// Adds "plug-in N" to the shared log for the after-new-document signal and ignores every other
// signal.
template <int N>
class NamedResponder final : public CResponder {
public:
    explicit NamedResponder(IPMUnknown* boss) : CResponder(boss) {}
    void Respond(ISignalMgr* signal) override {
        if (signal->GetServiceID() == kAfterNewDocSignalResponderService)
            Responded().push_back("plug-in " + std::to_string(N));
    }
};

class NewDocProvider final : public CServiceProvider {
public:
    // Offers the after-new-document responder service, which is what gets the responder on the
    // same class called for that signal.
    explicit NewDocProvider(IPMUnknown* boss) : CServiceProvider(boss, {kAfterNewDocSignalResponderService}) {}
};

// Builds an in-process plug-in with a single class that carries both the service provider and the
// responder, and registers factories for both implementations.
InProcessPlugIn ResponderPlugIn(uint32 id, ClassID cls, ImplementationID impl, ImplementationID provider,
                                ImplementationFactory responder) {
    InProcessPlugIn p{PluginID(id), "responder " + std::to_string(id)};
    p.factories = {responder, InProcessPlugIn::Factory<NewDocProvider>(provider)};
    p.resources.classes = {
        {cls, kInvalidClass, {{IID_ISERVICEPROVIDER, provider}, {IID_IRESPONDER, impl}}, "responder"}};
    return p;
}

// The first plug-in gets the higher plug-in ID and class numbers, but it is added first and
// responds first. The host's responder runs last, and that is what notifies the context observers
// and puts "context" at the end.
TEST(ResponderOrder, PlugInsRespondInTheOrderTheyWereLoadedAndTheHostLast) {
    HostSession session;
    // The plug-in loaded first has the higher class number: the order is not the classes'.
    InProcessPlugIn first = ResponderPlugIn(0x7F0D00, ClassID(0x7F0D01), ImplementationID(0x7F0D01),
                                            ImplementationID(0x7F0D02),
                                            InProcessPlugIn::Factory<NamedResponder<1>>(ImplementationID(0x7F0D01)));
    InProcessPlugIn second = ResponderPlugIn(0x7F0C00, ClassID(0x7F0C01), ImplementationID(0x7F0C01),
                                             ImplementationID(0x7F0C02),
                                             InProcessPlugIn::Factory<NamedResponder<2>>(ImplementationID(0x7F0C01)));
    ASSERT_TRUE(corvane::test::AddPlugIn(&first));
    ASSERT_TRUE(corvane::test::AddPlugIn(&second));
    // Attached by hand to the session's context subject, since there is no fixture here, and
    // detached before the session ends.
    InterfacePtr<IObserver> watcher(CreateObject2<IObserver>(kWatcherBoss));
    InterfacePtr<ISubject> context(GetExecutionContextSession(), IID_ISUBJECT);
    context->AttachObserver(watcher, IID_IACTIVECONTEXT);
    Responded().clear();
    (void)session.NewDocument();
    EXPECT_EQ(Responded(), (std::vector<std::string>{"plug-in 1", "plug-in 2", "context"}))
        << "the host's own responder, last, told the context's observers";
    context->DetachObserver(watcher, IID_IACTIVECONTEXT);
    // The session is ended before the plug-ins are unloaded, and the unload results are not
    // checked.
    host::app::Session::End();
    (void)host::objmodel::PlugInManager::UnloadPlugIn(PluginID(0x7F0D00));
    (void)host::objmodel::PlugInManager::UnloadPlugIn(PluginID(0x7F0C00));
}

}  // namespace

// The style list follows the documents: an opened document lists its own workspace's styles, a closed one
// gives the list back to the workspace that is active then; undo and redo of a style change show in it.
#include "PanelTestSupport.h"

#include "app/IApplication.h"
#include "app/Services.h"
#include "objmodel/HostClasses.h"
#include "ui/HostRequests.h"
#include "app/IFrontViewUtils.h"
#include "cmd/ICommand.h"
#include "ui/IDocumentPresentation.h"

#include <algorithm>
#include <cstdio>

namespace corvane::test {
namespace {

class PanelRefreshTest : public PanelTest {
public:
    // Saves a document with a style of its own, "Saved With It", to `path`, and closes it.
    void SaveWithOwnStyle(const std::string& path) {
        Load(kOneRunt);
        UIDRef made;
        ASSERT_EQ(Facade()->CreatePellixStyle(PMString("Saved With It"), DocWorkspace().get(), &made), kSuccess);
        InterfacePtr<IApplication> app = fSession.Application();
        InterfacePtr<IDocument> document(fBuilt.document, UseDefaultIID());
        ASSERT_EQ(app->SaveDocumentAs(document, path), kSuccess);
        ASSERT_EQ(app->CloseDocument(document), kSuccess);
        fBuilt = {};
    }
};

bool Lists(const std::vector<std::string>& items, const std::string& name) {
    return std::find(items.begin(), items.end(), name) != items.end();
}

TEST_F(PanelRefreshTest, AnOpenedDocumentListsItsOwnStyles) {
    const std::string path = ::testing::TempDir() + "/own-styles.cvd";
    ASSERT_NO_FATAL_FAILURE(SaveWithOwnStyle(path));
    InterfacePtr<IApplication> app = fSession.Application();
    ShowPanel();
    EXPECT_FALSE(Lists(Items(W::kStyleDropDown), "Saved With It"));

    UIDRef opened;
    std::string message;
    ASSERT_EQ(app->OpenDocument(path, &opened, &message), kSuccess) << message;
    EXPECT_TRUE(Lists(Items(W::kStyleDropDown), "Saved With It"));

    // Closed again, the active workspace is the session's.
    Utils<IPanelMgr>()->HidePanelByWidgetID(W::kPanel);
    InterfacePtr<IDocument> document(opened, UseDefaultIID());
    ASSERT_EQ(app->CloseDocument(document), kSuccess);
    ShowPanel();
    EXPECT_FALSE(Lists(Items(W::kStyleDropDown), "Saved With It"));
    std::remove(path.c_str());
}

// A document opened behind the front window is not the active one: the list still shows the opened document's
// own styles, not those of the document in front.
TEST_F(PanelRefreshTest, ADocumentOpenedBehindTheFrontWindowListsItsOwnStyles) {
    const std::string path = ::testing::TempDir() + "/behind.cvd";
    ASSERT_NO_FATAL_FAILURE(SaveWithOwnStyle(path));
    InterfacePtr<IApplication> app = fSession.Application();
    Load(kOneRunt);
    UIDRef made;
    ASSERT_EQ(Facade()->CreatePellixStyle(PMString("In Front"), DocWorkspace().get(), &made), kSuccess);
    Utils<IDocumentPresentationUtils> windows;
    ASSERT_TRUE(windows->OpenPresentation(fBuilt.document));
    ShowPanel();
    ASSERT_TRUE(Lists(Items(W::kStyleDropDown), "In Front"));

    UIDRef opened;
    std::string message;
    ASSERT_EQ(app->OpenDocument(path, &opened, &message), kSuccess) << message;
    Utils<IFrontViewUtils> front;
    ASSERT_EQ(::GetDataBase(front->GetFrontDocument()), fDB);  // the window keeps its document in front
    EXPECT_TRUE(Lists(Items(W::kStyleDropDown), "Saved With It"));
    EXPECT_FALSE(Lists(Items(W::kStyleDropDown), "In Front"));
    InterfacePtr<IDocument> document(opened, UseDefaultIID());
    ASSERT_EQ(app->CloseDocument(document), kSuccess);
    std::remove(path.c_str());
}

// Undo and redo of a style's deletion give the list the style back and take it away again.
TEST_F(PanelRefreshTest, UndoingAStylesDeletionListsItAgain) {
    Load(kOneRunt);
    UIDRef made;
    ASSERT_EQ(Facade()->CreatePellixStyle(PMString("Short Lived"), DocWorkspace().get(), &made), kSuccess);
    ShowPanel();
    ASSERT_TRUE(Lists(Items(W::kStyleDropDown), "Short Lived"));
    ASSERT_EQ(Facade()->DeletePellixStyle(made, DocWorkspace().get()), kSuccess);
    EXPECT_FALSE(Lists(Items(W::kStyleDropDown), "Short Lived"));
    ASSERT_EQ(CmdUtils::Undo(), kSuccess);
    EXPECT_TRUE(Lists(Items(W::kStyleDropDown), "Short Lived"));
    ASSERT_EQ(CmdUtils::Redo(), kSuccess);
    EXPECT_FALSE(Lists(Items(W::kStyleDropDown), "Short Lived"));
}

// The panel hears the runner of the front document alone: a new front document takes the attachment from the
// one before, and closing it gives the attachment back to the document in front then.
TEST_F(PanelRefreshTest, ThePanelFollowsTheRunnerOfTheFrontDocumentOnly) {
    Load(kOneRunt);
    ShowPanel();
    InterfacePtr<IObserver> panel(Widget(W::kPanel), UseDefaultIID());
    ASSERT_TRUE(panel);
    auto follows = [&](const UIDRef& document) {
        InterfacePtr<ISubject> subject(document, UseDefaultIID());
        return subject && subject->IsAttached(panel.get(), IID_IPELLIXRULERUNNER, ISubject::kLazyAttachment);
    };
    const UIDRef first = fBuilt.document;
    EXPECT_TRUE(follows(first));
    InterfacePtr<IApplication> app = fSession.Application();
    UIDRef second;
    ASSERT_EQ(app->NewDocument(&second), kSuccess);
    EXPECT_TRUE(follows(second));
    EXPECT_FALSE(follows(first));
    {
        InterfacePtr<IDocument> document(second, UseDefaultIID());
        ASSERT_EQ(app->CloseDocument(document), kSuccess);
    }
    EXPECT_TRUE(follows(first));
}

// The panel hears the style commands of the active workspace alone: a new front document's styles are listed as
// they are made, those made in the document behind it no more.
TEST_F(PanelRefreshTest, ThePanelHearsTheStyleCommandsOfTheFrontDocumentOnly) {
    Load(kOneRunt);
    InterfacePtr<IWorkspace> behind = DocWorkspace();
    ShowPanel();
    InterfacePtr<IApplication> app = fSession.Application();
    UIDRef second;
    ASSERT_EQ(app->NewDocument(&second), kSuccess);
    InterfacePtr<IDocument> front(second, UseDefaultIID());
    InterfacePtr<IWorkspace> frontWorkspace(front->GetDocWorkSpace(), UseDefaultIID());
    UIDRef made;
    ASSERT_EQ(Facade()->CreatePellixStyle(PMString("Made In Front"), frontWorkspace.get(), &made), kSuccess);
    EXPECT_TRUE(Lists(Items(W::kStyleDropDown), "Made In Front"));
    ASSERT_EQ(Facade()->CreatePellixStyle(PMString("Made Behind"), behind.get(), &made), kSuccess);
    EXPECT_FALSE(Lists(Items(W::kStyleDropDown), "Made Behind"));
    ASSERT_EQ(app->CloseDocument(front), kSuccess);
    EXPECT_TRUE(Lists(Items(W::kStyleDropDown), "Made Behind"));
}

// A signal whose data asks the responders to leave it alone (the host's 0xE16 answering true) leaves the style
// list as it is; the same signal without that answer refills it.
class LeaveItAlone final : public CPMUnknown<IDocumentSignalQuery> {
public:
    explicit LeaveItAlone(IPMUnknown* boss) : CPMUnknown<IDocumentSignalQuery>(boss) {}
    bool16 Answer() const override { return answer; }
    static inline bool16 answer = kTrue;
};
class OpenedSignal final : public CPMUnknown<ISignalMgr> {
public:
    explicit OpenedSignal(IPMUnknown* boss) : CPMUnknown<ISignalMgr>(boss) {}
    ServiceID GetServiceID() const override { return kAfterOpenDocSignalResponderService; }
};
class OpenedDocument final : public CPMUnknown<IDocumentSignalData> {
public:
    explicit OpenedDocument(IPMUnknown* boss) : CPMUnknown<IDocumentSignalData>(boss) {}
    UIDRef GetDocument() const override { return document; }
    static inline UIDRef document;
};
constexpr ClassID kLeaveItAloneSignalBoss{0x7F0C0011};

TEST_F(PanelRefreshTest, ASignalTheHostAsksToLeaveAloneChangesNothing) {
    // A document with a style of its own, then another in front of it: the list shows the front one's styles.
    Load(kOneRunt);
    const UIDRef behind = fBuilt.document;
    UIDRef made;
    ASSERT_EQ(Facade()->CreatePellixStyle(PMString("Own Style"), DocWorkspace().get(), &made), kSuccess);
    Load(kOneRunt);
    ShowPanel();
    ASSERT_FALSE(Lists(Items(W::kStyleDropDown), "Own Style"));
    OpenedDocument::document = behind;
    InterfacePtr<IResponder> responder(CreateObject2<IResponder>(kVessaGuiDocResponderBoss));
    InterfacePtr<ISignalMgr> signal(CreateObject2<ISignalMgr>(kLeaveItAloneSignalBoss));
    ASSERT_TRUE(responder && signal);
    responder->Respond(signal);
    EXPECT_FALSE(Lists(Items(W::kStyleDropDown), "Own Style")) << "left alone";
    LeaveItAlone::answer = kFalse;
    responder->Respond(signal);
    EXPECT_TRUE(Lists(Items(W::kStyleDropDown), "Own Style")) << "the opened document's own styles";
    LeaveItAlone::answer = kTrue;
}

}  // namespace
}  // namespace corvane::test

CREATE_PMINTERFACE(corvane::test::LeaveItAlone, 0x7F0C0011);
CREATE_PMINTERFACE(corvane::test::OpenedSignal, 0x7F0C0012);
CREATE_PMINTERFACE(corvane::test::OpenedDocument, 0x7F0C0013);
HOST_CLASS({corvane::test::kLeaveItAloneSignalBoss,
            kInvalidClass,
            {{IID_ISIGNALMGR, 0x7F0C0012}, {IID_IDOCUMENTSIGNALDATA, 0x7F0C0013}, {IID_IDOCUMENTSIGNALQUERY, 0x7F0C0011}},
            "kLeaveItAloneSignalBoss"});

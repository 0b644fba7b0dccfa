// The session, the application's documents, start-up services, responders, error strings and utilities.
#include "support/HostSession.h"
#include "support/InProcessPlugIn.h"
#include "support/TestObjects.h"

#include "app/Services.h"
#include "cmd/ICommand.h"
#include "db/DataBase.h"
#include "db/IPMStream.h"
#include "desc/DocumentDescription.h"
#include "desc/IDescriptionSection.h"
#include "layout/ILayoutUtils.h"
#include "notify/ISubject.h"
#include "objmodel/PlugInManager.h"
#include "objmodel/Utils.h"
#include "text/IStoryList.h"
#include "text/ITextModel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>

#include <malloc.h>

namespace {

// Joins the name straight onto the test temporary directory; no separator is added here, so
// callers pass bare file names such as "doc.db".
std::string Temp(const char* name) { return ::testing::TempDir() + name; }

// ---- test services ---------------------------------------------------------------------------------------

struct Heard {
    ServiceID signal;
    bool documentOpen = false;  // the signal's document could be instantiated
    // Stays -1 when the signal's document has no story list.
    int32 stories = -1;         // the stories the document held then
    // These two are filled only when the signal manager carries a second-phase conversion
    // interface with a valid root reference; otherwise the kind stays -1.
    int32 phase2Kind = -1;
    PluginDataVersion phase2Version;
};
// Shared by every test in the file. SessionTest's constructor clears it, and tests clear it again
// part way through so that only the signals after that point are compared.
std::vector<Heard> gHeard;
// Bumped by TestStartup. The session-life test resets both before it starts its own session, so
// the counts it checks belong to that one session.
int gStartups = 0, gShutdowns = 0;

// The test's own bosses, implementations and interface. ITestUtil's kDefaultIID repeats
// IID_ITESTUTIL's number, so Utils<ITestUtil> finds the add-in through the default IID.
constexpr ClassID kTestResponderBoss{0x7F040001};
constexpr ClassID kTestStartupBoss{0x7F040002};
constexpr ClassID kTestUtilsAddIn{0x7F040003};
constexpr PMIID IID_ITESTUTIL{0x7F040001};
constexpr ImplementationID kTestResponderImpl{0x7F040001};
constexpr ImplementationID kTestResponderProviderImpl{0x7F040002};
constexpr ImplementationID kTestStartupImpl{0x7F040003};
constexpr ImplementationID kTestUtilImpl{0x7F040004};
constexpr PluginID kTestPlugInID{0x7F0400};

// Offers one responder for five signals: after new, after open, before close, after close and the
// second conversion phase. All of them land in the same TestResponder::Respond.
class TestResponderProvider final : public CServiceProvider {
public:
    explicit TestResponderProvider(IPMUnknown* boss)
        : CServiceProvider(boss, {kAfterNewDocSignalResponderService, kAfterOpenDocSignalResponderService,
                                  kBeforeCloseDocSignalResponderService, kAfterCloseDocSignalResponderService,
                                  kPhase2ConversionSignalResponderService}) {}
};

class TestResponder final : public CResponder {
public:
    explicit TestResponder(IPMUnknown* boss) : CResponder(boss) {}
    // Reads the document signal data from the manager and records which signal it was. It also
    // records whether an IDocument can be got from the signal's document and how many user stories
    // that document holds at that moment.
    void Respond(ISignalMgr* mgr) override {
        InterfacePtr<IDocumentSignalData> data(mgr, IID_IDOCUMENTSIGNALDATA);
        Heard h;
        h.signal = mgr->GetServiceID();
        h.documentOpen = InterfacePtr<IDocument>(data->GetDocument(), IID_IDOCUMENT) != nullptr;
        if (InterfacePtr<IStoryList> stories(data->GetDocument(), UseDefaultIID()); stories)
            h.stories = stories->GetUserAccessibleStoryCount();
        if (InterfacePtr<IPhase2Conversion> p2(mgr, IID_IPHASE2CONVERSION); p2 && p2->GetRootRef().IsValid()) {
            h.phase2Kind = p2->GetKind();
            h.phase2Version = p2->GetDataVersion(kTestPlugInID);
        }
        gHeard.push_back(h);
    }
};

// The start-up service changes the session workspace's item through a command: no undo step remains.
class TestStartup final : public CPMUnknown<IStartupShutdownService> {
public:
    explicit TestStartup(IPMUnknown* boss) : CPMUnknown<IStartupShutdownService>(boss) {}
    // Counts the start-up, then runs a command on the session database's root that adds an item
    // with value 1. The session-life test expects that item beside the workspace, two UIDs in all,
    // and an undo depth of 0.
    void Startup() override {
        ++gStartups;
        IDataBase* db = host::app::Session::GetSessionDataBase();
        // The tests look at the item and the undo history the command leaves, not at its result.
        (void)TestObjects::RunCommand(UIDRef(db, db->GetRootUID()),
                                      [db](const UIDList&) { TestObjects::NewItem(db, 1); });
    }
    void Shutdown() override { ++gShutdowns; }
};

class ITestUtil : public IPMUnknown {
public:
    enum { kDefaultIID = 0x7F040001 };
    virtual int32 Answer() const = 0;
};

class TestUtil final : public CPMUnknown<ITestUtil> {
public:
    explicit TestUtil(IPMUnknown* boss) : CPMUnknown<ITestUtil>(boss) {}
    // A fixed answer, so the utilities test can tell the add-in was reached and not some other
    // implementation.
    int32 Answer() const override { return 42; }
};

// A plug-in's section of a description: "testSection": {"n": number} is noted as read (after the signals heard
// so far); {"refuse": true} is refused.
constexpr ClassID kTestSectionBoss{0x7F040004};
constexpr ImplementationID kTestSectionImpl{0x7F040005};
constexpr ImplementationID kTestSectionProviderImpl{0x7F040006};
// Each entry pairs gHeard.size() at read time with the section's "n". With one signal heard before
// the read, the entry is (1, n), which shows the section was read after the new-document signal.
std::vector<std::pair<size_t, double>> gSectionsRead;  // (signals heard before, "n")

class TestSectionProvider final : public CServiceProvider {
public:
    explicit TestSectionProvider(IPMUnknown* boss) : CServiceProvider(boss, {kDescriptionSectionService}) {}
};

class TestSection final : public CPMUnknown<IDescriptionSection> {
public:
    explicit TestSection(IPMUnknown* boss) : CPMUnknown<IDescriptionSection>(boss) {}
    std::string GetSectionName() const override { return "testSection"; }
    // Refuses without a message when the reference is not a document. A refusal through "refuse"
    // puts the member's Where() location before ": refused", which the test expects as
    // "testSection.refuse: refused".
    bool ReadSection(const UIDRef& document, const DescriptionValue& section, std::string* message) override {
        if (!InterfacePtr<IDocument>(document, IID_IDOCUMENT)) return false;
        if (section.Member("refuse").GetBoolean()) {
            *message = section.Member("refuse").Where() + ": refused";
            return false;
        }
        gSectionsRead.emplace_back(gHeard.size(), section.Member("n").GetNumber());
        return true;
    }
};

// Binds the section classes to their implementation IDs and builds the boss that offers the
// description-section service.
CREATE_PMINTERFACE(TestSection, kTestSectionImpl);
CREATE_PMINTERFACE(TestSectionProvider, kTestSectionProviderImpl);
HOST_CLASS({kTestSectionBoss,
            kInvalidClass,
            {{IID_ISERVICEPROVIDER, kTestSectionProviderImpl}, {IID_IDESCRIPTIONSECTION, kTestSectionImpl}},
            "section"});

CREATE_PMINTERFACE(TestResponderProvider, kTestResponderProviderImpl);
CREATE_PMINTERFACE(TestResponder, kTestResponderImpl);
CREATE_PMINTERFACE(TestStartup, kTestStartupImpl);
CREATE_PMINTERFACE(TestUtil, kTestUtilImpl);
HOST_CLASS({kTestResponderBoss,
            kInvalidClass,
            {{IID_ISERVICEPROVIDER, kTestResponderProviderImpl}, {IID_IRESPONDER, kTestResponderImpl}},
            "responder"});
HOST_CLASS({kTestStartupBoss,
            kInvalidClass,
            {{IID_ISERVICEPROVIDER, kStartupShutdownProviderImpl}, {IID_ISTARTUPSHUTDOWNSERVICE, kTestStartupImpl}},
            "start-up"});
// Adds ITestUtil to the utilities boss, which is the object Utils<ITestUtil> queries. After the
// session ends, the session-life test expects Utils<ITestUtil> to be empty.
HOST_ADDIN({kUtilsBoss, {{IID_ITESTUTIL, kTestUtilImpl}}});

class SessionTest : public ::testing::Test {
protected:
    // The body runs after the session member is constructed, so anything heard while the session
    // starts is cleared before the test begins.
    SessionTest() { gHeard.clear(); }
    // Only the signal IDs, in the order they were heard, for comparing whole sequences.
    std::vector<ServiceID> Signals() const {
        std::vector<ServiceID> s;
        for (const Heard& h : gHeard) s.push_back(h.signal);
        return s;
    }
    HostSession session;
};

// ---- the session -----------------------------------------------------------------------------------------

TEST(SessionLifeTest, StartAndEndRunTheStartupServicesAndLeaveNoUndoStep) {
    // The session lives in the inner scope, so the checks after it run once it has ended: shutdown
    // counted, no execution-context session, no session database.
    gStartups = gShutdowns = 0;
    {
        HostSession session;
        EXPECT_EQ(gStartups, 1);
        EXPECT_EQ(CmdUtils::GetUndoDepth(), 0);
        EXPECT_EQ(session.SessionDataBase()->GetAllUIDs().size(), 2u);  // the workspace and the start-up's item
        ASSERT_NE(GetExecutionContextSession(), nullptr);
    }
    EXPECT_EQ(gShutdowns, 1);
    EXPECT_EQ(GetExecutionContextSession(), nullptr);
    EXPECT_EQ(host::app::Session::GetSessionDataBase(), nullptr);
    EXPECT_FALSE(Utils<ITestUtil>());
}

TEST_F(SessionTest, SessionWorkspaceIsTheRootOfTheSessionDatabase) {
    InterfacePtr<IWorkspace> ws = session.Workspace();
    ASSERT_TRUE(ws);
    EXPECT_EQ(::GetDataBase(ws), session.SessionDataBase());
    EXPECT_EQ(::GetUID(ws), session.SessionDataBase()->GetRootUID());
    EXPECT_EQ(::GetClass(ws), kWorkspaceBoss);
    EXPECT_TRUE(InterfacePtr<ISubject>(ws, IID_ISUBJECT));
    EXPECT_FALSE(session.SessionDataBase()->IsModified());
}

TEST_F(SessionTest, UtilsFindsServicesAddedToTheUtilitiesObject) {
    Utils<ITestUtil> util;
    ASSERT_TRUE(util);
    EXPECT_EQ(util->Answer(), 42);
    EXPECT_FALSE(Utils<ITestItem>());
}

// With kPlugIns the session loads the three plug-ins. Each one must be found while the session
// lives and must be gone after it ends.
TEST(SessionPlugInsTest, TheThreePlugInsLoadWithTheSessionAndUnloadAtItsEnd) {
    {
        HostSession session(HostSession::kPlugIns);
        for (uint32 id : {0xBA400u, 0x10BA00u, 0x118000u})
            EXPECT_NE(host::objmodel::PlugInManager::FindPlugIn(PluginID(id)), nullptr) << id;
        EXPECT_TRUE(session.Workspace());
    }
    for (uint32 id : {0xBA400u, 0x10BA00u, 0x118000u})
        EXPECT_EQ(host::objmodel::PlugInManager::FindPlugIn(PluginID(id)), nullptr) << id;
    std::string error;
    // A directory that does not exist fails and fills the error text. End is then called with no
    // HostSession alive.
    EXPECT_EQ(host::app::Session::LoadPlugIns("/nonexistent", &error), kFailure);
    EXPECT_FALSE(error.empty());
    host::app::Session::End();
}

// A program that starts a session and returns from main without ending it (here: calls exit, which ends the
// process the same way) ends cleanly at every stage of the session's life. Freed memory is filled with a
// pattern in the child, so that touching it while the process ends crashes there.
TEST(SessionLifeTest, EndingTheProcessWithTheSessionRunningIsSafe) {
    // Each failing step exits the child with its own code, 3 or 4. Any code other than 0 fails
    // ExitedWithCode(0).
    auto start = [](bool plugIns) {
        if (host::app::Session::Start() != kSuccess) std::exit(3);
        if (plugIns && host::app::Session::LoadPlugIns(CORVANE_PLUGIN_DIR) != kSuccess) std::exit(4);
    };
    // Builds a two-column frame whose story repeats its text 40 times, then asks whether the story
    // is overset, so the document has been composed before the process exits.
    auto describe = [] {
        host::desc::Built built;
        if (host::desc::Read(R"({"frames": [{"columns": 2, "story": "s"}],
                                          "stories": {"s": [{"text": "Words in a story.", "repeat": 40}]}})",
                             &built) != kSuccess)
            std::exit(5);
        Utils<ICompositionUtils>()->IsStoryOverset(
            InterfacePtr<ITextModel>(built.document.GetDataBase(), built.Story("s"), UseDefaultIID()));
    };
    struct Case {
        const char* name;
        std::function<void()> run;
    };
    const std::vector<Case> cases = {
        {"session", [&] { start(false); }},
        {"plug-ins", [&] { start(true); }},
        {"composed document",
         [&] {
             start(true);
             describe();
         }},
        {"document held and a sequence open",
         [&] {
             start(true);
             describe();
             // Static locals are never released before exit. The application stays held and the
             // command sequence stays open while the process ends.
             static InterfacePtr<IApplication> held(GetExecutionContextSession()->QueryApplication());
             static ICommandSequence* open = CmdUtils::BeginCommandSequence();
             (void)open;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case runs in a gtest death-test child. It must reach exit(0) and end with code 0,
        // and the empty pattern accepts any error output.
        EXPECT_EXIT(
            {
                mallopt(M_PERTURB, 0xA5);
                c.run();
                std::exit(0);
            },
            ::testing::ExitedWithCode(0), "");
    }
}

// ---- documents -------------------------------------------------------------------------------------------

// A described document is built before the responders to a new document hear of it, and the sections that
// plug-ins read come after them; a description refused while it is built is never heard of, and one whose
// section is refused is closed.
TEST_F(SessionTest, DescribedDocumentsAreHeardOfCompleteAndPlugInSectionsAreReadLast) {
    // The responder saw two stories, so the document was complete when the new-document signal
    // came. The section entry (1, 3) shows the section was read after that one signal.
    InterfacePtr<IApplication> app = session.Application();
    gSectionsRead.clear();
    host::desc::Built built;
    std::string message;
    ASSERT_EQ(host::desc::Read(R"({"stories": {"s": ["x"], "t": ["y"]}, "testSection": {"n": 3}})", &built, &message),
              kSuccess)
        << message;
    EXPECT_EQ(Signals(), std::vector<ServiceID>{kAfterNewDocSignalResponderService});
    EXPECT_EQ(gHeard[0].stories, 2);
    EXPECT_EQ(gSectionsRead, (std::vector<std::pair<size_t, double>>{{1, 3}}));
    EXPECT_EQ(CmdUtils::GetUndoDepth(), 0);
    EXPECT_FALSE(built.document.GetDataBase()->IsModified());

    // The unknown key "pagez" fails the build itself. No signal is heard, so no document was
    // announced.
    gHeard.clear();
    EXPECT_EQ(host::desc::Read(R"({"stories": {"s": ["x"]}, "pagez": 1})", &built, &message),
              kLayoutDescriptionError);
    EXPECT_EQ(message, "description: unknown key \"pagez\"");
    EXPECT_TRUE(gHeard.empty()) << "a refused build is never heard of";

    // gHeard is empty here after the refused build, so the sequence shows the refused section's
    // document being announced and then closed. Only the first document remains, so the count is
    // 1.
    EXPECT_EQ(host::desc::Read(R"({"testSection": {"refuse": true}})", &built, &message), kLayoutDescriptionError);
    EXPECT_EQ(message, "testSection.refuse: refused");
    EXPECT_EQ(Signals(), (std::vector<ServiceID>{kAfterNewDocSignalResponderService, kBeforeCloseDocSignalResponderService,
                                                 kAfterCloseDocSignalResponderService}));
    EXPECT_EQ(app->CountDocuments(), 1);
}

// The new document must come with its document workspace, an unmodified database and no undo
// steps.
TEST_F(SessionTest, NewSaveCloseOpenKeepsTheDocumentAndItsWorkspace) {
    InterfacePtr<IApplication> app = session.Application();
    UIDRef ref;
    ASSERT_EQ(app->NewDocument(&ref), kSuccess);
    EXPECT_EQ(Signals(), std::vector<ServiceID>{kAfterNewDocSignalResponderService});
    EXPECT_TRUE(gHeard[0].documentOpen);
    EXPECT_EQ(app->CountDocuments(), 1);
    IDocument* doc = app->GetFrontDocument();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(::GetDataBase(doc), ref.GetDataBase());
    EXPECT_TRUE(InterfacePtr<ISubject>(doc, IID_ISUBJECT));
    InterfacePtr<IWorkspace> ws(doc->GetDocWorkSpace(), IID_IWORKSPACE);
    ASSERT_TRUE(ws);
    EXPECT_EQ(::GetClass(ws), kDocWorkspaceBoss);
    EXPECT_FALSE(ref.GetDataBase()->IsModified());
    EXPECT_EQ(CmdUtils::GetUndoDepth(), 0);

    // Value 5 is stored so the reopened file can be checked for the same item and value.
    const UID item = TestObjects::NewItem(ref.GetDataBase(), 5);
    ASSERT_EQ(app->SaveDocumentAs(doc, Temp("doc.db")), kSuccess);
    EXPECT_EQ(doc->GetName(), PMString("doc.db"));
    ws.reset();
    gHeard.clear();
    ASSERT_EQ(app->CloseDocument(doc), kSuccess);
    EXPECT_EQ(Signals(),
              (std::vector<ServiceID>{kBeforeCloseDocSignalResponderService, kAfterCloseDocSignalResponderService}));
    // gHeard[0] is the before-close signal: the document is still instantiable then.
    EXPECT_TRUE(gHeard[0].documentOpen);
    EXPECT_EQ(app->CountDocuments(), 0);
    EXPECT_EQ(app->GetFrontDocument(), nullptr);

    gHeard.clear();
    std::string message;
    ASSERT_EQ(app->OpenDocument(Temp("doc.db"), &ref, &message), kSuccess) << message;
    EXPECT_EQ(Signals(), std::vector<ServiceID>{kAfterOpenDocSignalResponderService});
    EXPECT_EQ(TestObjects::ValueOf(ref.GetDataBase(), item), 5);
    EXPECT_TRUE(InterfacePtr<IWorkspace>(app->GetFrontDocument()->GetDocWorkSpace(), IID_IWORKSPACE));
    // This save works because the document was opened from a file. Compare the never-saved
    // document in DocumentCallsAreTotal, which is refused.
    EXPECT_EQ(app->SaveDocument(app->GetFrontDocument()), kSuccess);
}

// Out-of-range indexes and null documents give null or kInvalidParameterError instead of failing
// in some other way.
TEST_F(SessionTest, DocumentCallsAreTotal) {
    InterfacePtr<IApplication> app = session.Application();
    EXPECT_EQ(app->GetNthDocument(-1), nullptr);
    EXPECT_EQ(app->GetNthDocument(0), nullptr);
    EXPECT_EQ(app->CloseDocument(nullptr), kInvalidParameterError);
    EXPECT_EQ(app->SaveDocument(nullptr), kInvalidParameterError);
    session.NewDocument();
    // A new document has no file yet, so a plain save is refused.
    EXPECT_EQ(app->SaveDocument(app->GetFrontDocument()), kInvalidParameterError);  // never saved
}

// A session database saved to a file, a text file and a missing file are each refused. Each gives
// a message, leaves the reference default, opens nothing and sends no signal.
TEST_F(SessionTest, FilesThatHoldNoDocumentAreRefusedAndNothingOpens) {
    InterfacePtr<IApplication> app = session.Application();
    ASSERT_EQ(session.SessionDataBase()->SaveAs(Temp("session.db")), kSuccess);
    std::ofstream(Temp("garbage.db")) << "not a database";
    for (const char* file : {"session.db", "garbage.db", "missing.db"}) {
        UIDRef ref;
        std::string message;
        EXPECT_NE(app->OpenDocument(Temp(file), &ref, &message), kSuccess) << file;
        EXPECT_FALSE(message.empty()) << file;
        EXPECT_EQ(ref, UIDRef()) << file;
    }
    EXPECT_EQ(app->CountDocuments(), 0);
    EXPECT_TRUE(gHeard.empty());
}

// The document is closed while the test still holds its IDocument. Its undo steps are dropped with
// it, Undo has nothing left to undo, and the held interface no longer reports a database.
TEST_F(SessionTest, ClosingADocumentWhileHoldingItsObjectsIsSafe) {
    InterfacePtr<IApplication> app = session.Application();
    UIDRef ref = session.NewDocument();
    InterfacePtr<IDocument> held(ref, IID_IDOCUMENT);
    const UID item = TestObjects::NewItem(ref.GetDataBase(), 1);
    ASSERT_EQ(TestObjects::RunCommand(UIDRef(ref.GetDataBase(), item),
                                      [&](const UIDList&) { TestObjects::Item(ref.GetDataBase(), item)->SetValue(2); }),
              kSuccess);
    ASSERT_EQ(app->CloseDocument(held), kSuccess);
    EXPECT_EQ(CmdUtils::GetUndoDepth(), 0);  // its steps went with it
    EXPECT_EQ(::GetDataBase(held), nullptr);
    EXPECT_NE(CmdUtils::Undo(), kSuccess);
}

// ---- the second conversion phase and error strings -------------------------------------------------------

constexpr ClassID kVersionedBoss{0x7F040010};
constexpr ClassID kTestErrorStringsBoss{0x7F040011};
constexpr ImplementationID kVersionedImpl{0x7F040010};
constexpr ImplementationID kTestErrorStringsImpl{0x7F040011};
constexpr ErrorCode kTestPlugInError{0x7F0401};

// Persistent object with one int32 written through ReadWrite. Giving the document an object of the
// plug-in ties the saved file to the plug-in's data version.
class Versioned final : public CPMUnknown<IPMUnknown> {
public:
    explicit Versioned(IPMUnknown* boss) : CPMUnknown<IPMUnknown>(boss) {}
    void ReadWrite(IPMStream* s, ImplementationID) { s->XferInt32(fData); }
    int32 fData = 0;
};

class TestErrorStrings final : public CErrorStringService {
public:
    explicit TestErrorStrings(IPMUnknown* boss) : CErrorStringService(boss, kTestPlugInID) {}
};

// In-memory plug-in with data version {1, 0}, a persistent class and an error-string service.
// Tests may change plugIn.resources before they reopen a document.
InProcessPlugIn MakeTestPlugIn() {
    InProcessPlugIn p(kTestPlugInID, "TestPlugIn");
    p.factories = {InProcessPlugIn::PersistFactory<Versioned>(kVersionedImpl),
                   InProcessPlugIn::Factory<TestErrorStrings>(kTestErrorStringsImpl)};
    p.resources.classes = {
        {kVersionedBoss, kInvalidClass, {{PMIID(0x7F040010), kVersionedImpl}}, "versioned"},
        {kTestErrorStringsBoss, kInvalidClass, {{IID_IERRORSTRINGSERVICE, kTestErrorStringsImpl}}, "errors"}};
    // The error code maps to the string key, and the key maps to the text that PMGetErrorString is
    // expected to return.
    p.resources.strings = {{"0x7F0400kTestErrorKey", "The test went wrong"}};
    p.resources.errorStrings = {{kTestPlugInError, "0x7F0400kTestErrorKey"}};
    p.resources.dataVersion = {1, 0};
    return p;
}

class PlugInServicesTest : public SessionTest {
protected:
    // AddPlugIn must hand back the same object, so later changes to plugIn.resources reach what
    // the session uses.
    PlugInServicesTest() { EXPECT_EQ(corvane::test::AddPlugIn(&plugIn), &plugIn); }
    ~PlugInServicesTest() override {
        host::app::Session::End();  // the documents holding the plug-in's objects close first
        (void)host::objmodel::PlugInManager::UnloadPlugIn(
            kTestPlugInID);  // a test that failed early may not have loaded it
    }
    InProcessPlugIn plugIn = MakeTestPlugIn();
};

// Saved at {1, 0}, then the plug-in is raised to {1, 1} before the reopen. The second phase is
// heard first, reports the stored {1, 0} and can already reach the document; the open signal
// follows.
TEST_F(PlugInServicesTest, OpeningOlderDataSendsTheSecondConversionPhaseBeforeTheOpenSignal) {
    InterfacePtr<IApplication> app = session.Application();
    UIDRef ref = session.NewDocument();
    ASSERT_TRUE(ref.GetDataBase()->NewUID(kVersionedBoss).IsValid());
    ASSERT_EQ(app->SaveDocumentAs(app->GetFrontDocument(), Temp("v10.db")), kSuccess);
    ASSERT_EQ(app->CloseDocument(app->GetFrontDocument()), kSuccess);

    plugIn.resources.dataVersion = {1, 1};
    gHeard.clear();
    ASSERT_EQ(app->OpenDocument(Temp("v10.db"), &ref), kSuccess);
    ASSERT_EQ(Signals(),
              (std::vector<ServiceID>{kPhase2ConversionSignalResponderService, kAfterOpenDocSignalResponderService}));
    EXPECT_EQ(gHeard[0].phase2Kind, IPhase2Conversion::kDocument);
    EXPECT_EQ(gHeard[0].phase2Version, (PluginDataVersion{1, 0}));
    EXPECT_TRUE(gHeard[0].documentOpen);

    // Saved again, the data is current: no second phase.
    ASSERT_EQ(app->SaveDocument(app->GetFrontDocument()), kSuccess);
    ASSERT_EQ(app->CloseDocument(app->GetFrontDocument()), kSuccess);
    gHeard.clear();
    ASSERT_EQ(app->OpenDocument(Temp("v10.db"), &ref), kSuccess);
    EXPECT_EQ(Signals(), std::vector<ServiceID>{kAfterOpenDocSignalResponderService});
}

TEST_F(PlugInServicesTest, ErrorStringsComeFromThePlugInThatOwnsTheCode) {
    // The plug-in's own code uses the plug-in's string. A host code uses the host text. A code
    // that no service knows comes back as "Error " followed by its hexadecimal number.
    EXPECT_EQ(ErrorUtils::PMGetErrorString(kTestPlugInError), PMString("The test went wrong"));
    EXPECT_EQ(ErrorUtils::PMGetErrorString(kCorruptDataError), PMString("The document is damaged and cannot be read"));
    EXPECT_EQ(ErrorUtils::PMGetErrorString(ErrorCode(0x7F0499)), PMString("Error 0x7F0499"));
}

}  // namespace

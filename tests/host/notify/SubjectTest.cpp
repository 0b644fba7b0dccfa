// Subjects and observers: dispatch by protocol, lazy observers after the command, detaching while a
// broadcast runs, an observer that throws.
#include "support/HostSession.h"
#include "support/TestObjects.h"

#include "cmd/ICommand.h"
#include "notify/Attachments.h"
#include "notify/ISubject.h"
#include "notify/ObserverFailure.h"
#include "objmodel/HostClasses.h"
#include "objmodel/ObjectModel.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// kChange is a ClassID used only as the tag passed to ModelChange and compared against what
// observers record; nothing of that class is ever created.
constexpr ClassID kTestObserverBoss{0x7F050001};
constexpr ImplementationID kTestObserverImpl{0x7F050001};
constexpr PMIID kProtocolA{0x7F050001};
constexpr PMIID kProtocolB{0x7F050002};
constexpr ClassID kChange{0x7F050003};

// Records what it hears; may run an action from inside Update.
class TestObserver final : public CPMUnknown<IObserver> {
public:
    explicit TestObserver(IPMUnknown* boss) : CPMUnknown<IObserver>(boss) {}
    // Update records every regular notification with its change, protocol and changer, and whether
    // a command sequence is open when it arrives, then runs onUpdate if one is set; lazyChanges
    // stays empty.
    void Update(const ClassID& theChange, ISubject*, const PMIID& protocol, void* changedBy) override {
        heard.push_back({theChange, protocol, changedBy, CmdUtils::GetSequenceDepth() > 0, {}});
        if (onUpdate) onUpdate();
    }
    // LazyUpdate records the first batched change as `change` and the whole batch in lazyChanges,
    // with changedBy null because a lazy call carries no changer; it calls front(), so the batch
    // must hold at least one change.
    void LazyUpdate(ISubject*, const PMIID& protocol, const LazyNotificationData* data) override {
        heard.push_back({data->GetChanges().front(), protocol, nullptr, CmdUtils::GetSequenceDepth() > 0,
                         data->GetChanges()});
        if (onUpdate) onUpdate();
    }
    struct Heard {
        ClassID change;
        PMIID protocol;
        void* changedBy;
        // insideSequence lets a test tell delivery within an open command sequence from delivery
        // after the outermost one has closed.
        bool insideSequence;
        std::vector<ClassID> lazyChanges;  // empty for Update
    };
    std::vector<Heard> heard;
    // onUpdate runs after the record is pushed, so an action that throws or detaches still leaves
    // this call recorded.
    std::function<void()> onUpdate;
};

CREATE_PMINTERFACE(TestObserver, kTestObserverImpl);
// The class has no parent and answers IID_IOBSERVER with TestObserver, which is what lets
// NewObserver build one through CreateObject2.
HOST_CLASS({kTestObserverBoss, kInvalidClass, {{IID_IOBSERVER, kTestObserverImpl}}, "observer"});

class SubjectTest : public ::testing::Test {
protected:
    // Each call makes a fresh boss, so every observer has its own heard list.
    static InterfacePtr<IObserver> NewObserver() {
        return InterfacePtr<IObserver>(CreateObject2<IObserver>(kTestObserverBoss));
    }
    // The static_cast holds only for observers made by NewObserver, since those are the only
    // TestObserver objects.
    static TestObserver& Of(const InterfacePtr<IObserver>& o) { return *static_cast<TestObserver*>(o.get()); }

    // session must stay declared before subject, because members are initialised in declaration
    // order and subject asks the session's workspace for its ISubject.
    HostSession session;
    InterfacePtr<ISubject> subject{session.Workspace(), IID_ISUBJECT};
};

TEST_F(SubjectTest, ObserversHearOnlyTheirProtocol) {
    auto a = NewObserver(), b = NewObserver();
    subject->AttachObserver(a, kProtocolA);
    // The second identical attach must not add a second delivery; heard.size() == 1 below checks
    // this.
    subject->AttachObserver(a, kProtocolA);  // once is enough
    subject->AttachObserver(b, kProtocolB);
    int changer = 0;
    subject->ModelChange(kChange, kProtocolA, &changer);
    ASSERT_EQ(Of(a).heard.size(), 1u);
    EXPECT_EQ(Of(a).heard[0].change, kChange);
    EXPECT_EQ(Of(a).heard[0].changedBy, &changer);
    EXPECT_TRUE(Of(b).heard.empty());

    // Once detached, a later change on the same protocol leaves the count at one.
    subject->DetachObserver(a, kProtocolA);
    EXPECT_FALSE(subject->IsAttached(a, kProtocolA));
    subject->ModelChange(kChange, kProtocolA);
    EXPECT_EQ(Of(a).heard.size(), 1u);
    subject->DetachObserver(b, kProtocolB);
}

TEST_F(SubjectTest, LazyObserversHearAfterTheOutermostSequenceEnds) {
    auto regular = NewObserver(), lazy = NewObserver();
    subject->AttachObserver(regular, kProtocolA);
    subject->AttachObserver(lazy, kProtocolA, ISubject::kLazyAttachment);
    {
        // The context opens a command sequence for this scope: the regular observer hears at once,
        // and the lazy one waits until the scope ends.
        CmdUtils::SequenceContext seq;
        subject->ModelChange(kChange, kProtocolA, this);
        EXPECT_EQ(Of(regular).heard.size(), 1u);
        EXPECT_TRUE(Of(lazy).heard.empty());
    }
    ASSERT_EQ(Of(lazy).heard.size(), 1u);
    EXPECT_FALSE(Of(lazy).heard[0].insideSequence);
    EXPECT_EQ(Of(lazy).heard[0].changedBy, nullptr);

    // With no sequence open, the lazy observer is called straight away, so its count reaches two
    // without any scope ending.
    subject->ModelChange(kChange, kProtocolA);  // no command open: at once
    EXPECT_EQ(Of(lazy).heard.size(), 2u);
    subject->DetachObserver(regular, kProtocolA);
    subject->DetachObserver(lazy, kProtocolA, ISubject::kLazyAttachment);
}

TEST_F(SubjectTest, LazyChangesOfOneSubjectAndProtocolArriveAsOneCall) {
    auto lazy = NewObserver();
    subject->AttachObserver(lazy, kProtocolA, ISubject::kLazyAttachment);
    subject->AttachObserver(lazy, kProtocolB, ISubject::kLazyAttachment);
    const ClassID second{0x7F050004};
    {
        // Closing the inner sequence delivers nothing; only the end of the outer one does.
        CmdUtils::SequenceContext outer;
        subject->ModelChange(kChange, kProtocolA);
        {
            CmdUtils::SequenceContext inner;
            subject->ModelChange(second, kProtocolA);
            subject->ModelChange(kChange, kProtocolB);
        }
        subject->ModelChange(kChange, kProtocolA);
        EXPECT_TRUE(Of(lazy).heard.empty()) << "nothing while the outermost sequence is open";
    }
    ASSERT_EQ(Of(lazy).heard.size(), 2u) << "one call per protocol";
    EXPECT_EQ(Of(lazy).heard[0].protocol, kProtocolA);
    // Changes arrive in broadcast order with repeats kept: kChange, second, kChange.
    EXPECT_EQ(Of(lazy).heard[0].lazyChanges, (std::vector<ClassID>{kChange, second, kChange}));
    EXPECT_EQ(Of(lazy).heard[1].protocol, kProtocolB);
    // Protocol B gets its own lazy call, even though the same observer and subject are involved.
    EXPECT_EQ(Of(lazy).heard[1].lazyChanges, std::vector<ClassID>{kChange});
    subject->DetachObserver(lazy, kProtocolA, ISubject::kLazyAttachment);
    subject->DetachObserver(lazy, kProtocolB, ISubject::kLazyAttachment);
}

// Undo and redo broadcast again what the step's commands broadcast on persistent objects, with the command as the
// changer when it passed itself; never what a failed command, a command that is not undone or a command that
// changed nothing broadcast.
TEST_F(SubjectTest, UndoAndRedoBroadcastAgainWhatTheStepsCommandsBroadcast) {
    auto regular = NewObserver(), lazy = NewObserver();
    subject->AttachObserver(regular, kProtocolA);
    subject->AttachObserver(lazy, kProtocolA, ISubject::kLazyAttachment);
    IDataBase* db = ::GetDataBase(subject);
    ASSERT_NE(db, nullptr);
    const UID item = TestObjects::NewItem(db, 0);
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kTestCmdBoss));
    // The edit changes the item from 0 to 1 and broadcasts with the command itself as the changer;
    // undo and redo must replay exactly this broadcast.
    InterfacePtr<ITestCmdData>(command, IID_ITESTCMDDATA)->edit = [&](const UIDList&) {
        TestObjects::Item(db, item)->SetValue(1);
        subject->ModelChange(kChange, kProtocolA, command.get());
    };
    command->SetItemList(UIDList(db, item));
    ASSERT_EQ(CmdUtils::ProcessCommand(command), kSuccess);
    int other = 0;
    const ClassID ignoredChange{0x7F050004};
    // The three commands fail, cannot be undone, or change nothing; each broadcasts ignoredChange
    // with &other, and neither undo nor redo may repeat it.
    const struct {
        ICommand::Undoability undoability;
        bool changes, fails;
    } ignored[] = {{ICommand::kRegularUndo, true, true},
                   {ICommand::kNoUndo, false, false},
                   {ICommand::kRegularUndo, false, false}};
    for (const auto& c : ignored)
        (void)TestObjects::RunCommand(
            UIDRef(db, item),
            [&](const UIDList&) {
                if (c.changes) TestObjects::Item(db, item)->SetValue(5);
                subject->ModelChange(ignoredChange, kProtocolA, &other);
                // Setting the global error code to kFailure inside the edit is what makes the
                // first case fail.
                if (c.fails) ErrorUtils::PMSetGlobalErrorCode(kFailure);
            },
            PMString("Ignored"), c.undoability);
    // The leftover kFailure is cleared so that it does not affect the Undo and Redo calls below.
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);

    // Undo runs first and then redo, so the item's value goes from 1 to 0 and back to 1.
    for (bool undo : {true, false}) {
        Of(regular).heard.clear();
        Of(lazy).heard.clear();
        ASSERT_EQ(undo ? CmdUtils::Undo() : CmdUtils::Redo(), kSuccess);
        EXPECT_EQ(TestObjects::ValueOf(db, item), undo ? 0 : 1);
        ASSERT_EQ(Of(regular).heard.size(), 1u) << (undo ? "undo" : "redo");
        EXPECT_EQ(Of(regular).heard[0].change, kChange);
        EXPECT_EQ(Of(regular).heard[0].protocol, kProtocolA);
        EXPECT_EQ(Of(regular).heard[0].changedBy, static_cast<void*>(command.get()));
        ASSERT_EQ(Of(lazy).heard.size(), 1u);
        // The lazy observer gets one batch holding only kChange, which shows that ignoredChange
        // was not replayed.
        EXPECT_EQ(Of(lazy).heard[0].lazyChanges, std::vector<ClassID>{kChange});
    }
    subject->DetachObserver(regular, kProtocolA);
    subject->DetachObserver(lazy, kProtocolA, ISubject::kLazyAttachment);
}

// Collects what the attachment checks report.
struct ReportedProblems {
    // The reporter is swapped in for the object's lifetime and the previous one is restored in the
    // destructor; the list lives in a function-local static because Collect is a plain function
    // with no object to reach.
    ReportedProblems() { previous = host::notify::SetProblemReporter(&Collect); }
    ~ReportedProblems() {
        host::notify::SetProblemReporter(previous);
        Problems().clear();
    }
    static std::vector<std::string>& Problems() {
        static std::vector<std::string> p;
        return p;
    }
    static void Collect(const std::string& problem) { Problems().push_back(problem); }
    host::notify::ProblemReporter previous;
};

TEST_F(SubjectTest, ASubjectDestroyedWithObserversAttachedIsReported) {
    ReportedProblems reported;
    auto observer = NewObserver();
    UIDRef doc = session.NewDocument();
    {
        // docSubject is released at the end of this block, but the lazy attachment stays, as the
        // count of one below shows.
        InterfacePtr<ISubject> docSubject(doc, IID_ISUBJECT);
        docSubject->AttachObserver(observer, kProtocolA, ISubject::kLazyAttachment);
    }
    EXPECT_EQ(host::notify::CountAttachments(observer), 1);
    // Closing the document destroys its subject with the lazy attachment still in place, which
    // produces exactly one report mentioning "lazily".
    ASSERT_EQ(session.Application()->CloseDocument(session.Application()->GetFrontDocument()), kSuccess);
    ASSERT_EQ(ReportedProblems::Problems().size(), 1u);
    EXPECT_NE(ReportedProblems::Problems()[0].find("lazily"), std::string::npos) << ReportedProblems::Problems()[0];
    EXPECT_EQ(host::notify::CountAttachments(observer), 0) << "the attachment is dropped with the report";
}

TEST_F(SubjectTest, AnObserverLeftAttachedIsReportedAndDetached) {
    ReportedProblems reported;
    auto observer = NewObserver();
    subject->AttachObserver(observer, kProtocolA);
    subject->AttachObserver(observer, kProtocolB, ISubject::kLazyAttachment);
    // A regular attachment on A and a lazy one on B count as two observers.
    EXPECT_EQ(host::notify::CountObservers(subject), 2);
    // It returns the number detached, two here, and reports each detachment, which gives two
    // problems.
    EXPECT_EQ(host::notify::ReportAndDetachEverywhere(observer, "the test's observer"), 2);
    EXPECT_EQ(ReportedProblems::Problems().size(), 2u);
    EXPECT_FALSE(subject->IsAttached(observer, kProtocolA));
    EXPECT_EQ(host::notify::ReportAndDetachEverywhere(observer, "the test's observer"), 0) << "nothing left";
}

TEST_F(SubjectTest, LazyObserverDetachedBeforeDeliveryHearsNothing) {
    auto lazy = NewObserver();
    subject->AttachObserver(lazy, kProtocolA, ISubject::kLazyAttachment);
    // The sequence is begun and ended by hand rather than through SequenceContext, so the detach
    // can fall between the change and the delivery.
    ICommandSequence* seq = CmdUtils::BeginCommandSequence();
    subject->ModelChange(kChange, kProtocolA);
    // The observer is detached before the sequence ends, so the batched delivery skips it.
    subject->DetachObserver(lazy, kProtocolA, ISubject::kLazyAttachment);
    (void)CmdUtils::EndCommandSequence(seq);  // only the delivery at its end matters here
    EXPECT_TRUE(Of(lazy).heard.empty());
}

TEST_F(SubjectTest, DetachingDuringABroadcastIsSafe) {
    auto first = NewObserver(), second = NewObserver();
    subject->AttachObserver(first, kProtocolA);
    subject->AttachObserver(second, kProtocolA);
    // The first observer detaches both itself and the second one, and drops the last outside reference.
    IObserver* raw = first.get();
    // second is detached during first's Update, before its own turn comes, so it must never be
    // called.
    Of(first).onUpdate = [this, raw, &second] {
        subject->DetachObserver(raw, kProtocolA);
        subject->DetachObserver(second, kProtocolA);
    };
    // After this, the detach of raw inside Update removes the subject's reference while that
    // Update is still running.
    first.reset();  // only the subject's attachment and the broadcast keep it alive now
    subject->ModelChange(kChange, kProtocolA);
    EXPECT_TRUE(Of(second).heard.empty());
    EXPECT_FALSE(subject->IsAttached(raw, kProtocolA));
}

// An observer that throws is one observer failing, not the broadcast: the others still hear, the failure goes
// to the handler with what was being handled, and nothing reaches the broadcaster, regular or lazy.
TEST_F(SubjectTest, AnObserverThatThrowsIsReportedAndTheOthersStillHear) {
    // It is static so the handler lambda can reach it without a capture.
    static std::vector<host::notify::ObserverFailure> failures;
    failures.clear();
    const auto previous =
        host::notify::SetObserverFailureHandler([](const host::notify::ObserverFailure& f) { failures.push_back(f); });
    struct Case {
        const char* name;
        ISubject::AttachmentKind kind;
        std::function<void()> raise;
        const char* error;
    } const cases[] = {
        {"regular, a standard error", ISubject::kRegularAttachment, [] { throw std::runtime_error("stuck"); }, "stuck"},
        {"regular, anything else", ISubject::kRegularAttachment, [] { throw 7; }, "no standard error"},
        {"lazy, after the sequence", ISubject::kLazyAttachment, [] { throw std::logic_error("late"); }, "late"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        failures.clear();
        auto throwing = NewObserver(), after = NewObserver();
        Of(throwing).onUpdate = c.raise;
        subject->AttachObserver(throwing, kProtocolA, c.kind);
        subject->AttachObserver(after, kProtocolA, c.kind);
        // For the lazy case, delivery and the throw happen when the context is destroyed at the
        // block's end, so that throw is also inside the no-throw check.
        EXPECT_NO_THROW({
            CmdUtils::SequenceContext sequence;
            subject->ModelChange(kChange, kProtocolA);
        });
        EXPECT_EQ(Of(throwing).heard.size(), 1u);
        // The observer attached after the thrower must still hear, and there must be exactly one
        // failure, which names the thrower, the subject, the change and the protocol.
        EXPECT_EQ(Of(after).heard.size(), 1u) << "the observer after the one that threw";
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_EQ(failures[0].observer, throwing.get());
        EXPECT_EQ(failures[0].subject, subject.get());
        EXPECT_EQ(failures[0].change, kChange);
        EXPECT_EQ(failures[0].protocol, kProtocolA);
        EXPECT_NE(failures[0].error.find(c.error), std::string::npos) << failures[0].error;
        // Each case detaches with the same kind it attached with, so the next case starts with no
        // observers.
        subject->DetachObserver(throwing, kProtocolA, c.kind);
        subject->DetachObserver(after, kProtocolA, c.kind);
    }
    (void)host::notify::SetObserverFailureHandler(previous);
}

}  // namespace

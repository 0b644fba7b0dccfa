/*
 * Gives a boss the ability to broadcast changes to observers. Each subject keeps its own list of
 * attachments, each pairing an observer (held with a reference) with a protocol and an attachment
 * kind. A process-wide registry maps each observer to its subjects, so one observer's attachments
 * can be counted and removed everywhere. ModelChange records the broadcast with the command
 * processor, then calls regular observers at once, while lazy observers are queued if a command is
 * open and called directly if not. The queue is emptied by DeliverLazyNotifications, which static
 * initialisation registers to run when the outermost command ends; observer exceptions and
 * leftover attachments go to replaceable handlers.
 */
#include "notify/ISubject.h"

#include "cmd/CommandProcessor.h"
#include "notify/Attachments.h"
#include "notify/LazyNotifications.h"
#include "notify/NotifyIDs.h"
#include "notify/ObserverFailure.h"
#include "objmodel/CPMUnknown.h"
#include "objmodel/ObjectModel.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <map>
#include <sstream>
#include <tuple>
#include <vector>

namespace {

class Subject;

struct Attachment {
    InterfacePtr<IObserver> observer;
    PMIID protocol;
    ISubject::AttachmentKind kind;
};

// The subjects each observer is attached to (one entry per attachment).
std::map<const IObserver*, std::vector<Subject*>>& Registry() {
    // Allocated once and never deleted, so subject and observer destructors that run late at exit
    // can still reach it.
    static auto* r = new std::map<const IObserver*, std::vector<Subject*>>;
    return *r;
}

// Lazy notifications waiting for the outermost command or sequence to end: one per subject, observer and
// protocol, in the order of their first change.
struct LazyNotification {
    InterfacePtr<ISubject> subject;
    InterfacePtr<IObserver> observer;
    PMIID protocol;
    LazyNotificationData data;
};
std::vector<LazyNotification>& LazyQueue() {
    static auto* q = new std::vector<LazyNotification>;  // holds objects: emptied by Session::End, not at exit
    return *q;
}

void Queue(ISubject* subject, const InterfacePtr<IObserver>& observer, const PMIID& protocol, ClassID change) {
    // Notifications for the same subject, observer and protocol merge: changes A, B and C in one
    // command leave a single entry whose data lists A, B and C.
    for (LazyNotification& n : LazyQueue())
        if (n.subject.get() == subject && n.observer.get() == observer.get() && n.protocol == protocol) {
            n.data.Add(change);
            return;
        }
    // InterfacePtr(I*) adopts a reference rather than adding one, so the subject is AddRef'd
    // first; the copied observer pointer adds its own.
    if (subject) subject->AddRef();
    LazyQueue().push_back({InterfacePtr<ISubject>(subject), observer, protocol, LazyNotificationData({change})});
}

// A counted pointer to the very interface given (an observer may sit on its boss under another ID).
template <class I>
InterfacePtr<I> Hold(I* p) {
    // Adds the reference itself instead of querying, because a query would return the boss's
    // default interface for that ID, which may be a different pointer than p.
    if (p) p->AddRef();
    return InterfacePtr<I>(p);
}

void StandardReporter(const std::string& problem) { std::fprintf(stderr, "observer problem: %s\n", problem.c_str()); }
host::notify::ProblemReporter& Reporter() {
    // The active reporter; SetProblemReporter swaps it, and nil restores StandardReporter.
    static host::notify::ProblemReporter reporter = &StandardReporter;
    return reporter;
}

void StandardFailureHandler(const host::notify::ObserverFailure& failure) {
    std::fprintf(stderr, "an observer failed while handling change %#x on protocol %#x: %s\n",
                 unsigned(failure.change.Get()), unsigned(failure.protocol.Get()), failure.error.c_str());
}
host::notify::ObserverFailureHandler& FailureHandler() {
    static host::notify::ObserverFailureHandler handler = &StandardFailureHandler;
    return handler;
}

// Calls an observer; an exception out of it goes to the failure handler instead of the broadcaster.
template <class Call>
void CallObserver(const IObserver* observer, ISubject* subject, ClassID change, PMIID protocol, Call&& call) noexcept {
    // The function is noexcept, so anything escaping here would terminate the program; both the
    // observer call and the handler call are guarded.
    try {
        call();
    } catch (...) {
        try {
            FailureHandler()({observer, subject, change, protocol, host::notify::DescribeCaughtException()});
        } catch (...) {
            // The handler could not tell anyone (out of memory): the broadcast goes on all the same.
        }
    }
}

std::string Describe(const IPMUnknown* object) {
    std::ostringstream os;
    os << "class " << GetClass(object);
    return os.str();
}

class Subject final : public CPMUnknown<ISubject> {
public:
    explicit Subject(IPMUnknown* boss) : CPMUnknown<ISubject>(boss) {}
    ~Subject() override {
        // Leftover attachments are reported and removed so the registry keeps no pointer to this
        // subject once it is freed.
        if (!fAttachments.empty())
            (void)host::notify::ReportAndDetachAll(this, "a subject of " + Describe(this) + " being destroyed");
    }

    void AttachObserver(IObserver* observer, const PMIID& protocol, AttachmentKind kind) override {
        // Null observers and exact duplicates (same observer, protocol and kind) are ignored; the
        // same observer with the other kind is a separate attachment.
        if (!observer || IsAttached(observer, protocol, kind)) return;
        fAttachments.push_back({Hold(observer), protocol, kind});
        // One registry entry per attachment: an observer attached twice to this subject lists it
        // twice.
        Registry()[observer].push_back(this);
    }
    void DetachObserver(IObserver* observer, const PMIID& protocol, AttachmentKind kind) override {
        auto it = Find(observer, protocol, kind);
        if (it == fAttachments.end()) return;
        // Removes one occurrence of this subject from the observer's registry list, matching the
        // single attachment erased next.
        Unregister(observer);
        fAttachments.erase(it);  // the reference goes with the attachment
    }
    bool16 IsAttached(IObserver* observer, const PMIID& protocol, AttachmentKind kind) const override {
        return const_cast<Subject*>(this)->Find(observer, protocol, kind) != fAttachments.end();
    }
    void ModelChange(const ClassID& theChange, const PMIID& protocol, void* changedBy, void*) override {
        // Keeps the boss alive until the loop ends even if an observer drops the last other
        // reference.
        InterfacePtr<ISubject> self = Hold<ISubject>(this);  // a broadcast may release the subject's last holder
        host::cmd::CommandProcessor::RecordBroadcast(::GetDataBase(this), ::GetUID(this), theChange, protocol,
                                                     changedBy);
        // A copy, so attaching and detaching during the broadcast do not disturb it.
        std::vector<Attachment> snapshot;
        for (const Attachment& a : fAttachments)
            if (a.protocol == protocol) snapshot.push_back(a);
        for (const Attachment& a : snapshot) {
            // An observer called earlier in this loop may have detached this one; it is then
            // skipped.
            if (!IsAttached(a.observer, protocol, a.kind)) continue;
            if (a.kind == kRegularAttachment) {
                CallObserver(a.observer, this, theChange, protocol,
                             [&] { a.observer->Update(theChange, this, protocol, changedBy); });
            } else if (host::cmd::CommandProcessor::IsOpen()) {
                Queue(this, a.observer, protocol, theChange);
            } else {
                // Outside a command a lazy observer gets data holding only this one change.
                const LazyNotificationData data({theChange});
                CallObserver(a.observer, this, theChange, protocol,
                             [&] { a.observer->LazyUpdate(this, protocol, &data); });
            }
        }
    }

    int32 Count() const { return static_cast<int32>(fAttachments.size()); }
    // Removes every attachment of `observer`; describes each in `out`.
    int32 DetachEvery(const IObserver* observer, std::vector<std::string>* out) {
        int32 removed = 0;
        for (auto it = fAttachments.begin(); it != fAttachments.end();) {
            // A null observer matches every attachment, which is how ReportAndDetachAll clears a
            // whole subject.
            if (observer && it->observer.get() != observer) {
                ++it;
                continue;
            }
            std::ostringstream os;
            os << "an observer of " << Describe(it->observer) << " attached to a subject of " << Describe(this)
               << " for protocol " << it->protocol << (it->kind == kLazyAttachment ? " (lazily)" : "");
            out->push_back(os.str());
            Unregister(it->observer);
            // The reference is moved out so the observer is released only after its attachment and
            // registry entry are gone, at the end of this iteration.
            InterfacePtr<IObserver> going = std::move(it->observer);
            it = fAttachments.erase(it);
            ++removed;
        }
        return removed;
    }

private:
    std::vector<Attachment>::iterator Find(IObserver* observer, const PMIID& protocol, AttachmentKind kind) {
        return std::find_if(fAttachments.begin(), fAttachments.end(), [&](const Attachment& a) {
            return a.observer.get() == observer && a.protocol == protocol && a.kind == kind;
        });
    }
    void Unregister(const IObserver* observer) {
        auto r = Registry().find(observer);
        if (r == Registry().end()) return;
        auto& subjects = r->second;
        if (auto s = std::find(subjects.begin(), subjects.end(), this); s != subjects.end()) subjects.erase(s);
        if (subjects.empty()) Registry().erase(r);
    }

    std::vector<Attachment> fAttachments;
};

void Rebroadcast(IDataBase* db, UID uid, ClassID change, PMIID protocol, void* changedBy) {
    // Instantiates the subject by database and UID; if the object or its ISubject cannot be had,
    // nothing is broadcast.
    InterfacePtr<ISubject> subject(db, uid, IID_ISUBJECT);
    if (subject) subject->ModelChange(change, protocol, changedBy);
}

// Lazy notifications go out when the outermost command or sequence ends; undo and redo broadcast again what the
// commands they undo or redo broadcast.
[[maybe_unused]] const bool gDeliversAtCommandEnd = [] {
    // Runs during static initialisation of this file, before any session can open a command.
    host::cmd::CommandProcessor::AddOutermostEndHandler(&host::notify::DeliverLazyNotifications);
    host::cmd::CommandProcessor::SetRebroadcaster(&Rebroadcast);
    return true;
}();

}  // namespace

// Registers the Subject factory under kSubjectImpl.
CREATE_PMINTERFACE(Subject, kSubjectImpl);

namespace host::notify {

void DeliverLazyNotifications() {
    // Observers may run commands that queue more notifications: deliver until the queue stays empty.
    while (!LazyQueue().empty()) {
        std::vector<LazyNotification> batch;
        // Swapping the queue out means notifications queued by observers during this batch collect
        // in a fresh queue and go out on the next pass.
        batch.swap(LazyQueue());
        for (const LazyNotification& n : batch)
            if (n.subject->IsAttached(n.observer, n.protocol, ISubject::kLazyAttachment))
                CallObserver(n.observer, n.subject, n.data.GetChanges().back(), n.protocol,
                             [&] { n.observer->LazyUpdate(n.subject, n.protocol, &n.data); });
    }
}

// Clearing releases the subject and observer references the entries hold, without calling any
// observer.
void DropLazyNotifications() { LazyQueue().clear(); }

ObserverFailureHandler SetObserverFailureHandler(ObserverFailureHandler handler) {
    ObserverFailureHandler previous = FailureHandler();
    FailureHandler() = handler ? handler : &StandardFailureHandler;
    return previous;
}

std::string DescribeCaughtException() {
    try {
        // Rethrows the exception currently being handled; outside a catch handler this would call
        // std::terminate.
        throw;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an exception that is no standard error";
    }
}

ProblemReporter SetProblemReporter(ProblemReporter reporter) {
    ProblemReporter previous = Reporter();
    Reporter() = reporter ? reporter : &StandardReporter;
    return previous;
}

void ReportProblem(const std::string& problem) { Reporter()(problem); }

int32 CountAttachments(const IObserver* observer) {
    auto r = Registry().find(observer);
    return r == Registry().end() ? 0 : static_cast<int32>(r->second.size());
}

int32 CountObservers(const ISubject* subject) {
    // Only this file's Subject counts; any other ISubject implementation reports 0.
    auto* s = dynamic_cast<const Subject*>(subject);
    return s ? s->Count() : 0;
}

int32 ReportAndDetachEverywhere(IObserver* observer, const std::string& owner) {
    std::vector<std::string> found;
    int32 removed = 0;
    // Each pass removes all of the observer's attachments on the first listed subject, which also
    // drops that subject from the list. Example: list [S1, S1, S2] gives 2 removed, then [S2]
    // gives 1, then the entry is gone and 3 is returned.
    while (true) {
        auto r = Registry().find(observer);
        if (r == Registry().end() || r->second.empty()) break;
        removed += r->second.front()->DetachEvery(observer, &found);
    }
    // Reports are sent after all detaching is done, so a reporter never sees a half-cleared
    // registry.
    for (const std::string& f : found) ReportProblem(owner + " is still attached: " + f);
    return removed;
}

int32 ReportAndDetachAll(ISubject* subject, const std::string& owner) {
    auto* s = dynamic_cast<Subject*>(subject);
    if (!s) return 0;
    std::vector<std::string> found;
    const int32 removed = s->DetachEvery(nullptr, &found);
    for (const std::string& f : found) ReportProblem(owner + " with " + f + " left");
    return removed;
}

}  // namespace host::notify

#include "notify/ISubject.h"

#include "cmd/CommandProcessor.h"
#include "notify/LazyNotifications.h"
#include "notify/NotifyIDs.h"
#include "objmodel/CPMUnknown.h"
#include "objmodel/ObjectModel.h"

#include <algorithm>
#include <vector>

namespace {

struct Attachment {
    InterfacePtr<IObserver> observer;
    PMIID protocol;
    ISubject::AttachmentKind kind;
};

struct LazyNotification {
    InterfacePtr<ISubject> subject;
    InterfacePtr<IObserver> observer;
    ClassID theChange;
    PMIID protocol;
};

std::vector<LazyNotification>& LazyQueue() {
    static auto* q = new std::vector<LazyNotification>;  // holds objects: emptied by Session::End, not at exit
    return *q;
}

// A counted pointer to the very interface given (an observer may sit on its boss under another ID).
template <class I>
InterfacePtr<I> Hold(I* p) {
    if (p) p->AddRef();
    return InterfacePtr<I>(p);
}

class Subject final : public CPMUnknown<ISubject> {
public:
    explicit Subject(IPMUnknown* boss) : CPMUnknown<ISubject>(boss) {}

    void AttachObserver(IObserver* observer, const PMIID& protocol, AttachmentKind kind) override {
        if (!observer || IsAttached(observer, protocol, kind)) return;
        fAttachments.push_back({Hold(observer), protocol, kind});
    }
    void DetachObserver(IObserver* observer, const PMIID& protocol, AttachmentKind kind) override {
        auto it = Find(observer, protocol, kind);
        if (it != fAttachments.end()) fAttachments.erase(it);  // the reference goes with the attachment
    }
    bool16 IsAttached(IObserver* observer, const PMIID& protocol, AttachmentKind kind) const override {
        return const_cast<Subject*>(this)->Find(observer, protocol, kind) != fAttachments.end();
    }
    void ModelChange(const ClassID& theChange, const PMIID& protocol, void* changedBy, void*) override {
        InterfacePtr<ISubject> self = Hold<ISubject>(this);  // a broadcast may release the subject's last holder
        // A copy, so attaching and detaching during the broadcast do not disturb it.
        std::vector<Attachment> snapshot;
        for (const Attachment& a : fAttachments)
            if (a.protocol == protocol) snapshot.push_back(a);
        for (const Attachment& a : snapshot) {
            if (!IsAttached(a.observer, protocol, a.kind)) continue;
            if (a.kind == kRegularAttachment)
                a.observer->Update(theChange, this, protocol, changedBy);
            else if (host::cmd::CommandProcessor::IsOpen())
                LazyQueue().push_back({self, a.observer, theChange, protocol});
            else
                a.observer->Update(theChange, this, protocol, nullptr);
        }
    }

private:
    std::vector<Attachment>::iterator Find(IObserver* observer, const PMIID& protocol, AttachmentKind kind) {
        return std::find_if(fAttachments.begin(), fAttachments.end(), [&](const Attachment& a) {
            return a.observer.get() == observer && a.protocol == protocol && a.kind == kind;
        });
    }

    std::vector<Attachment> fAttachments;
};

// Lazy notifications go out when the outermost command or sequence ends.
[[maybe_unused]] const bool gDeliversAtCommandEnd = [] {
    host::cmd::CommandProcessor::AddOutermostEndHandler(&host::notify::DeliverLazyNotifications);
    return true;
}();

}  // namespace

CREATE_PMINTERFACE(Subject, kSubjectImpl);

namespace host::notify {

void DeliverLazyNotifications() {
    // Observers may run commands that queue more notifications: deliver until the queue stays empty.
    while (!LazyQueue().empty()) {
        std::vector<LazyNotification> batch;
        batch.swap(LazyQueue());
        for (const LazyNotification& n : batch)
            if (n.subject->IsAttached(n.observer, n.protocol, ISubject::kLazyAttachment))
                n.observer->Update(n.theChange, n.subject, n.protocol, nullptr);
    }
}

void DropLazyNotifications() { LazyQueue().clear(); }

}  // namespace host::notify

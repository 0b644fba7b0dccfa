// Subjects and observers: broadcasts of model changes by protocol.
//
// A subject (ISubject, on workspaces, documents, selections and widgets) keeps observers attached per protocol
// (an interface ID naming a kind of change). ModelChange calls Update on every observer attached with that
// protocol, at once and on the caller's thread. An observer attached lazily is called with LazyUpdate instead,
// after the outermost command or sequence that made the change has ended (at once when none is open): the
// changes one subject broadcast on one protocol meanwhile reach it as one call, their changes listed in order
// (the changers may be gone by then, so none is passed). Observers may attach and detach at any time, also
// while a broadcast runs: an observer detached during a broadcast is not called any more.
//
// A subject holds a reference to each attached observer. A subject destroyed while observers are attached,
// and an observer left attached when its panel or dialog closes, are reported (host/notify/Attachments.h):
// both would crash a host that does not hold observers.
#pragma once

#include "objmodel/IPMUnknown.h"

#include <vector>

constexpr PMIID IID_ISUBJECT{0x119};
constexpr PMIID IID_IOBSERVER{0x11A};

class ISubject;

// What a lazy observer hears: the changes one subject broadcast on one protocol since the last delivery.
class LazyNotificationData {
public:
    explicit LazyNotificationData(std::vector<ClassID> changes = {}) : fChanges(std::move(changes)) {}
    // Each broadcast's change, in the order they were made (repeats kept).
    const std::vector<ClassID>& GetChanges() const { return fChanges; }
    void Add(ClassID change) { fChanges.push_back(change); }

private:
    std::vector<ClassID> fChanges;
};

class IObserver : public IPMUnknown {
public:
    enum { kDefaultIID = 0x11A };
    virtual void Update(const ClassID& theChange, ISubject* theSubject, const PMIID& protocol, void* changedBy) = 0;
    // Lazy attachments: the changes since the last delivery (data is never nil).
    virtual void LazyUpdate(ISubject* theSubject, const PMIID& protocol, const LazyNotificationData* data) {
        (void)theSubject, (void)protocol, (void)data;
    }
    // Called by the owner of the observer (e.g. a panel) when it connects and disconnects the observer.
    virtual void AutoAttach() {}
    virtual void AutoDetach() {}
};

class ISubject : public IPMUnknown {
public:
    enum { kDefaultIID = 0x119 };
    enum AttachmentKind { kRegularAttachment = 0, kLazyAttachment = 1 };

    // Attaching an observer that is attached already (same protocol and kind) changes nothing.
    virtual void AttachObserver(IObserver* observer, const PMIID& protocol,
                                AttachmentKind kind = kRegularAttachment) = 0;
    virtual void DetachObserver(IObserver* observer, const PMIID& protocol,
                                AttachmentKind kind = kRegularAttachment) = 0;
    virtual bool16 IsAttached(IObserver* observer, const PMIID& protocol,
                              AttachmentKind kind = kRegularAttachment) const = 0;
    // Broadcasts a change to the observers of `protocol`. `data` is the changer's extra information; this host
    // passes none to observers.
    virtual void ModelChange(const ClassID& theChange, const PMIID& protocol, void* changedBy = nullptr,
                             void* data = nullptr) = 0;
};

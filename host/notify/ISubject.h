// Subjects and observers: broadcasts of model changes by protocol.
//
// A subject (ISubject, on workspaces and documents) keeps observers attached per protocol (an interface ID
// naming a kind of change). ModelChange calls Update on every observer attached with that protocol, at once
// and on the caller's thread. An observer attached lazily hears of the change after the outermost command or
// sequence that made it has ended (at once when none is open), with changedBy nil because the changer may be
// gone by then. Observers may attach and detach at any time, also while a broadcast runs: an observer
// detached during a broadcast is not called any more. A subject holds a reference to each attached observer.
#pragma once

#include "objmodel/IPMUnknown.h"

constexpr PMIID IID_ISUBJECT{0x119};
constexpr PMIID IID_IOBSERVER{0x11A};

class ISubject;

class IObserver : public IPMUnknown {
public:
    enum { kDefaultIID = 0x11A };
    virtual void Update(const ClassID& theChange, ISubject* theSubject, const PMIID& protocol, void* changedBy) = 0;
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

// Host calls that carry no data of this system. The user-interface plug-in makes them (on a dialog panel, on the
// utilities object with a panel's view, on a document signal's document); this host answers them harmlessly: a
// request changes nothing but is remembered (so that tests can see it was made), the question answers false. (Its call on the active workspace's interface 0xCA0C
// reaches the workspace's paragraph style-group manager, text/IStyles.h, a real interface.)
#pragma once

#include "base/K2Vector.h"
#include "objmodel/IPMUnknown.h"
#include "ui/UIIDs.h"

class IControlView;

// On dialog panels (0x17B).
class IPanelHostRequests : public IPMUnknown {
public:
    enum { kDefaultIID = 0x17B };
    virtual void Request(uint32 selector) = 0;
    // The selectors requested of this panel, in order.
    virtual K2Vector<uint32> GetRequests() const = 0;
};

// On the utilities object (0x17E02): told of a panel's view.
class IViewHostRequests : public IPMUnknown {
public:
    enum { kDefaultIID = 0x17E02 };
    virtual void ViewCreated(IControlView* view) = 0;
    virtual void ViewAttached(IControlView* view) = 0;
    // The widget IDs of the views told attached in this session, in order.
    virtual K2Vector<WidgetID> GetAttachedViews() const = 0;
};

// On documents (0xE16): asked by a document responder before it acts.
class IDocumentSignalQuery : public IPMUnknown {
public:
    enum { kDefaultIID = 0xE16 };
    virtual bool16 Answer() const = 0;
};

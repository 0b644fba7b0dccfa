// The active context (0x122, on the session): where the user works now. Its document is the front document (the
// document of the front window when a window is open, else the document created or opened last); its workspace
// is that document's, or the session's without one; its selection is that document's; its view is the front
// window's layout view.
//
// Its subject (on the session, ISession::GetActiveContext's boss) broadcasts kActiveContextChangedMessage with
// protocol IID_IACTIVECONTEXT when one of them changes; changedBy points to the PMIID of what changed
// (IID_IDOCUMENT, 0xE02, when the front document changed; the workspace and selection change with it). A
// document about to close stops being the context's before it closes, so that observers can leave it.
#pragma once

#include "app/AppIDs.h"
#include "objmodel/IPMUnknown.h"

class IWorkspace;
class IDocument;
class ISelectionManager;
class IControlView;

class IActiveContext : public IPMUnknown {
public:
    enum { kDefaultIID = 0x122 };
    // Each without a reference (valid while the document is open); nil when there is none.
    virtual IWorkspace* GetContextWorkspace() const = 0;
    virtual IDocument* GetContextDocument() const = 0;
    virtual ISelectionManager* GetContextSelection() const = 0;
    virtual IControlView* GetContextView() const = 0;
};

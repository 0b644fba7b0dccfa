// The front view (0x1D03E on the utilities object): the document the user works in, the workspace whose settings
// apply, and the window's layout view. A document may be shown in a window (a presentation, made by the user
// interface: ui/IDocumentPresentation.h); the front document is the document of the front window when a window
// is open, else the document created or opened last. The user-interface layer answers this interface.
#pragma once

#include "base/PMRect.h"
#include "objmodel/IPMUnknown.h"

class IDocument;
class IWorkspace;
class IControlView;
class ICommand;

class IFrontViewUtils : public IPMUnknown {
public:
    enum { kDefaultIID = 0x1D03E };
    // The front document, without a reference (valid while it is open); nil when no document is open.
    virtual IDocument* GetFrontDocument() const = 0;
    // The active workspace, with a reference: the front document's, else the session's.
    virtual IWorkspace* QueryActiveWorkspace() const = 0;
    // The layout view of the front window, with a reference; nil when no window is open.
    virtual IControlView* QueryFrontLayoutView() const = 0;
    // The spread a layout view shows (a UID of its document's database); kInvalidUID for nil or a view that
    // shows no spread.
    virtual UID GetCurrentSpread(IControlView* layoutView) const = 0;
    // A command that scrolls a layout view so that `center` (spread coordinates) shows in its middle at `scale`
    // (both directions), on the spread `spread` when one is given, else on the spread it shows. It changes the
    // view only: processed, it leaves no undo step and changes no document. `mode`, `animate` and `flags` are
    // kept for the host's own use. With a reference; nil for a view that is no layout view.
    virtual ICommand* MakeScrollToPointCmd(IControlView* layoutView, int32 mode, int32 animate, int32 flags,
                                           const PMReal& scale, const PMPoint& center,
                                           UID spread = kInvalidUID) const = 0;
};

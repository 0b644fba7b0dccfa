// Document windows (presentations) and their layout views.
//
// A document opened by the application has no window; the user interface gives it one (OpenPresentation) when
// the user opens it, and a plug-in that opens a document for its own use (to read styles from it) leaves it
// without one. The front window's document is the front document (app/IFrontViewUtils.h); opening, closing or
// bringing a window to the front changes the active context (ui/IActiveContext.h). A document's windows close
// with it.
#pragma once

#include "base/PMRect.h"
#include "base/UIDRef.h"
#include "objmodel/IPMUnknown.h"
#include "ui/UIIDs.h"

#include <functional>

class IDocument;
class IControlView;

// A document's window (on kDocumentPresentationBoss).
class IDocumentPresentation : public IPMUnknown {
public:
    enum { kDefaultIID = 0x70090010 };
    virtual UIDRef GetDocument() const = 0;
    // Its layout view (kLayoutViewWidgetBoss), without a reference.
    virtual IControlView* GetLayoutView() const = 0;
};

// What a layout view shows (on the layout view, next to its IViewScale): a spread of its document, scrolled so
// that a point of the spread (spread coordinates, points) is in the middle. Changes reach the presenter only.
class ILayoutViewData : public IPMUnknown {
public:
    enum { kDefaultIID = 0x7009000F };
    virtual UIDRef GetDocument() const = 0;
    virtual UID GetShownSpread() const = 0;
    virtual PMPoint GetCenter() const = 0;
    // Shows `spread` (kInvalidUID: the spread shown) with `center` in the middle; a UID that is no spread of the
    // document is refused (false).
    virtual bool16 ShowPoint(UID spread, const PMPoint& center, bool16 invalidate = kTrue) = 0;
};

// The document windows (0x16422, on the utilities object).
class IDocumentPresentationUtils : public IPMUnknown {
public:
    enum { kDefaultIID = 0x16422 };
    using Criterion = std::function<bool(IDocumentPresentation*)>;

    // The windows, the front one last; without a reference.
    virtual int32 CountPresentations() const = 0;
    virtual IDocumentPresentation* GetNthPresentation(int32 index) const = 0;
    // The first window of `document` that passes `criterion` (none given: any), with a reference; nil when
    // there is none. A document opened without a window answers nil.
    virtual IDocumentPresentation* QueryPresentation(const IDocument* document,
                                                     const Criterion& criterion = Criterion()) const = 0;
    // Gives an open document a window (or brings its window to the front) and returns it, without a
    // reference; nil for a reference that is no open document.
    virtual IDocumentPresentation* OpenPresentation(const UIDRef& document) = 0;
    // Closes a window; the document stays open.
    virtual void ClosePresentation(IDocumentPresentation* presentation) = 0;
    virtual void BringToFront(IDocumentPresentation* presentation) = 0;
};

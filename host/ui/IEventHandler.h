// Events of hosted widgets and the application cursor.
//
// The user's mouse and keys reach a widget's event handler (IEventHandler on the widget) as events (IEvent).
// Every widget kind has the host's handler (DVHostedWidgetEH), which does what the kind does for a user: a
// button is clicked on the button going up, a check box toggles, a slider takes the value under the mouse and
// moves one step with the arrow keys, an edit box takes typed characters. A plug-in replaces a widget's handler
// by declaring a class deriving from the kind with its own handler, deriving from DVHostedWidgetEH so that what
// it does not handle still works. A handler answers whether it handled the event.
#pragma once

#include "base/PMRect.h"
#include "objmodel/CPMUnknown.h"
#include "ui/IActionComponent.h"
#include "ui/UIIDs.h"

class IEvent : public IPMUnknown {
public:
    enum { kDefaultIID = 0x7009000A };
    enum EventType : int32 {
        kLButtonDn = 1,
        kLButtonUp = 2,
        kMouseDrag = 3,
        kMouseMove = 4,
        kMouseExit = 5,
        kKeyDown = 6,
        kButtonDblClk = 7
    };
    virtual EventType GetType() const = 0;
    // Where the mouse was, in the window's coordinates (IControlView::WindowToFrame converts it).
    virtual PMPoint GlobalWhere() const = 0;
    // Key events: the key and the modifier keys held (IActionComponent.h).
    virtual VirtualKey GetVirtualKey() const = 0;
    virtual int16 GetModifiers() const = 0;

    // Host internal: the event's data.
    virtual void Set(EventType type, const PMPoint& where, VirtualKey key, int16 modifiers) = 0;
};

class IEventHandler : public IPMUnknown {
public:
    enum { kDefaultIID = 0x70090009 };
    virtual bool16 LButtonDn(IEvent* e) = 0;
    virtual bool16 LButtonUp(IEvent* e) = 0;
    virtual bool16 MouseDrag(IEvent* e) = 0;
    virtual bool16 MouseMove(IEvent* e) = 0;
    virtual bool16 MouseExit(IEvent* e) = 0;
    virtual bool16 KeyDown(IEvent* e) = 0;
    virtual bool16 ButtonDblClk(IEvent* e) = 0;
    // True for a widget that takes typed keys once clicked (edit boxes, sliders).
    virtual bool16 CanHaveKeyFocus() const = 0;
    // The cursor over the widget (ICursorMgr's cursors).
    virtual int32 GetCursor() const = 0;
};

// The host's handler of every widget kind, and the base of plug-ins' handlers.
class DVHostedWidgetEH : public CPMUnknown<IEventHandler> {
public:
    explicit DVHostedWidgetEH(IPMUnknown* boss) : CPMUnknown<IEventHandler>(boss) {}
    bool16 LButtonDn(IEvent* e) override;
    bool16 LButtonUp(IEvent* e) override;
    bool16 MouseDrag(IEvent* e) override;
    bool16 MouseMove(IEvent*) override { return kFalse; }
    bool16 MouseExit(IEvent*) override { return kFalse; }
    bool16 KeyDown(IEvent* e) override;
    bool16 ButtonDblClk(IEvent*) override { return kFalse; }
    bool16 CanHaveKeyFocus() const override;
    int32 GetCursor() const override;
};

// The handler of a tree view's row: a click selects the row (command or shift adds it to the selection), a
// double click on a row with children opens or closes it. Plug-ins derive their rows' handlers from it.
class TreeNodeEventHandler : public DVHostedWidgetEH {
public:
    explicit TreeNodeEventHandler(IPMUnknown* boss) : DVHostedWidgetEH(boss) {}
    bool16 LButtonDn(IEvent* e) override;
    bool16 ButtonDblClk(IEvent* e) override;
};

// The application cursor (0x10B, on the application).
class ICursorMgr : public IPMUnknown {
public:
    enum { kDefaultIID = 0x10B };
    enum Cursor : int32 { kArrowCursor = 0, kHandCursor = 1, kIBeamCursor = 2, kCrossCursor = 3, kResizeCursor = 4 };
    virtual void SetCursor(int32 cursor) = 0;
    // Sets the cursor the event handler `handler` (any interface of its widget) shows.
    virtual void SetCursorFromHandler(IPMUnknown* handler) = 0;
    // Back to the arrow.
    virtual void ResetCursor() = 0;
    virtual int32 GetCursor() const = 0;
};

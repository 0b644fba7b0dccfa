// Widgets: every widget is a boss in a tree. Its control view (0x601) says who it is (its widget ID), whether
// it is enabled and visible, and where it sits (its frame, in its parent's coordinates); its panel control data
// (0x607, containers only) holds its children; its widget parent finds the widgets and objects above it.
//
// Changes of the view (enabling, visibility, frame) never reach observers: only the presenter that shows the
// widget is told, whatever `invalidate` says (`invalidate` asks it to redraw at once; a presenter that draws later
// still keeps in step).
#pragma once

#include "base/PMRect.h"
#include "objmodel/IPMUnknown.h"
#include "ui/UIIDs.h"

class IPanelControlData;

class IControlView : public IPMUnknown {
public:
    enum { kDefaultIID = 0x601 };

    virtual WidgetID GetWidgetID() const = 0;
    virtual void SetWidgetID(WidgetID id) = 0;

    virtual void Enable(bool16 invalidate = kTrue) = 0;
    virtual void Disable(bool16 invalidate = kTrue) = 0;
    // The widget's own flag (a widget inside a disabled panel may still answer true).
    virtual bool16 IsEnabled() const = 0;

    // Show(kFalse) hides.
    virtual void Show(bool16 doShow = kTrue) = 0;
    virtual void Hide() = 0;
    // The widget's own flag (a widget inside a hidden panel may still answer true).
    virtual bool16 IsVisible() const = 0;

    // The frame in the parent's coordinates (a root's frame is in its window's).
    virtual PMRect GetFrame() const = 0;
    virtual void SetFrame(const PMRect& frame, bool16 invalidate = kTrue) = 0;
    // Moves the frame's top left corner, keeping its size.
    virtual void MoveTo(const PMPoint& leftTop, bool16 invalidate = kTrue) = 0;
    // Sets the frame's width and height (dimensions.X(), dimensions.Y()), keeping its top left corner.
    virtual void Resize(const PMPoint& dimensions, bool16 invalidate = kTrue) = 0;
    // Converts a point in the window's coordinates (an event's position) into the coordinates of this widget's
    // frame (its parent's).
    virtual PMPoint WindowToFrame(const PMPoint& windowPoint) const = 0;
    // Asks the presenter to redraw the widget.
    virtual void Invalidate() = 0;
};

// The way up the tree. The parent of a dialog's root panel is its dialog; of a panel of the panel manager, nothing.
class IWidgetParent : public IPMUnknown {
public:
    enum { kDefaultIID = 0x70090001 };
    // The parent, without a reference; nil for a root.
    virtual IPMUnknown* GetParent() const = 0;
    // The nearest object above this widget (not the widget itself) that answers `iid`, with a reference; nil when
    // none does.
    virtual IPMUnknown* QueryParentFor(PMIID iid) const = 0;

    // Host internal: set when the widget is added to or removed from a panel.
    virtual void SetParent(IPMUnknown* parent) = 0;
};

// The children of a container widget (panels, dialogs, tree rows).
class IPanelControlData : public IPMUnknown {
public:
    enum { kDefaultIID = 0x607 };
    static constexpr int32 kDeepSearch = 9999;

    virtual int32 Length() const = 0;
    // The n-th child, without a reference; nil outside 0 .. Length() - 1.
    virtual IControlView* GetWidget(int32 index) const = 0;
    // The index of a child; -1 when it is none of this panel's.
    virtual int32 GetIndex(const IControlView* widget) const = 0;
    // The first widget below this panel (the panel itself excluded), depth first in child order, whose widget ID
    // is `id`, searching `depth` levels (1: the children only); without a reference, nil when none is found.
    virtual IControlView* FindWidget(WidgetID id, int32 depth = kDeepSearch) const = 0;

    // Adds a child at `index` (-1: at the end); the panel holds a reference to it. A widget that has a parent
    // already is refused.
    virtual void AddWidget(IControlView* widget, int32 index = -1, bool16 invalidate = kTrue) = 0;
    // Removes a child (its observers must be detached already); the panel's reference goes with it.
    virtual void RemoveWidget(IControlView* widget, bool16 invalidate = kTrue) = 0;
};

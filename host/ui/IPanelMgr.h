// The panel manager (0x682 on the utilities object): the panels that plug-ins declare (UIResources::panels),
// docked beside the pages in the window. A panel is open while it is shown: showing it builds its widgets from
// its layout and attaches their observers (AutoAttach, the panel's root first); hiding it detaches them
// (AutoDetach, the widgets below first) and drops the widgets. An observer still attached after that is
// reported (host/notify/Attachments.h).
#pragma once

#include "base/PMString.h"
#include "objmodel/IPMUnknown.h"
#include "ui/UIIDs.h"

class IControlView;
class IPanelControlData;

class IPanelMgr : public IPMUnknown {
public:
    enum { kDefaultIID = 0x682 };

    // The open panel whose root widget is `panel`, without a reference; nil when it is not open.
    virtual IControlView* GetPanelFromWidgetID(WidgetID panel) const = 0;
    // The open panel's children (its IPanelControlData), without a reference; nil when it is not open.
    virtual IPanelControlData* GetPanelControlData(WidgetID panel) const = 0;
    virtual bool16 IsPanelWithWidgetIDShown(WidgetID panel) const = 0;
    // Opens (builds and attaches) a declared panel; kSuccess when it is open afterwards, kFailure when no loaded
    // plug-in declares it or its layout cannot be built.
    virtual ErrorCode ShowPanelByWidgetID(WidgetID panel) = 0;
    // Closes an open panel (nothing when it is not open).
    virtual void HidePanelByWidgetID(WidgetID panel) = 0;

    // Every panel that the loaded plug-ins declare, in the order of their declarations, and its title.
    virtual int32 GetDeclaredPanelCount() const = 0;
    virtual WidgetID GetNthDeclaredPanel(int32 index) const = 0;
    virtual PMString GetPanelName(WidgetID panel) const = 0;
};

// The detail levels of a panel (on the panel's root widget, when it offers levels): the host lets the user cycle
// through them.
class IPanelDetailController : public IPMUnknown {
public:
    enum { kDefaultIID = 0x70090006 };
    virtual void RotateDetailLevel() = 0;
    virtual void ShowDetailLevel(int16 level) = 0;
    virtual int16 GetDetailLevel() const = 0;
    virtual int16 GetNumDetailLevels() const = 0;
    virtual int16 GetDefaultDetailLevel() const = 0;
};

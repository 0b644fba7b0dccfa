// The edit-style dialog's data (on its panel area, widget 0x10BA01): what the dialog does, to which style and in
// which workspace. It lives as long as the dialog and is not saved.
#pragma once

#include "gui/plugin/GuiIDs.h"

#include "base/UIDRef.h"
#include "objmodel/IPMUnknown.h"

class IWorkspace;

class IEditPellixStyleData : public IPMUnknown {
public:
    enum { kDefaultIID = kCorvaneGUIPrefix + 0x00 };
    enum DialogMode : int32 { kNoMode = -1, kNewStyle = 0, kEditStyle = 1, kDuplicateStyle = 2 };

    virtual DialogMode GetDialogMode() const = 0;
    virtual void SetDialogMode(DialogMode mode) = 0;
    // The persistent style edited or duplicated; once a new or duplicated style has been applied, the style made.
    virtual void SetStyleToModify(const UIDRef& style) = 0;
    virtual const UIDRef& GetStyleToModify() const = 0;
    // The workspace whose styles are edited (kept as its reference; nil keeps an invalid one).
    virtual void SetTargetWorkspace(IWorkspace* workspace) = 0;
    virtual const UIDRef& GetTargetWorkspace() const = 0;
};

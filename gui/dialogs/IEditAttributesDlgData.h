// The two attribute lists of the dialogs that edit a rule: the attributes the rule's kind may still adjust
// (available) and those the rule adjusts (selected), in order. Not saved; it lives as long as its dialog.
#pragma once

#include "gui/plugin/GuiIDs.h"

#include "base/K2Vector.h"
#include "model/interfaces/IPellixRule.h"
#include "objmodel/IPMUnknown.h"
#include "ui/IControlView.h"

#include <vector>

class IEditAttributesDlgData : public IPMUnknown {
public:
    enum { kDefaultIID = kCorvaneGUIPrefix + 0x01 };
    enum AttributeList : int32 { kAvailableAttributes = 0, kSelectedAttributes = 1 };
    using Info = IPellixRule::PellixAttributeInfo;

    // Appends the entries at `indices` (positions in `from`, ascending) to `to`, in that order, and removes
    // them from `from`. Nothing moves when any index lies outside `from`.
    virtual void MoveAttributesTo(const K2Vector<int32>& indices, AttributeList from, AttributeList to) = 0;
    virtual void SetAttributeList(const std::vector<Info>& attributes, AttributeList list) = 0;
    virtual std::vector<Info> GetAttributeList(AttributeList list) const = 0;
    // Takes the entry at `from` out and puts it back at the end of the list. 1 (nothing changes) when either
    // position is negative, `to` is beyond the list's size or `from` is not within it.
    virtual ErrorCode MoveAttributeInList(AttributeList list, int32 from, int32 to) = 0;
};

namespace corvane::gui {
// Moves the rows chosen in one attribute tree of `panel` to the other list: the available list's rows for the add
// button (0x10BA9F), the selected list's for the remove button (0x10BAA0), in list order; both trees are rebuilt.
// False when the dialog lacks the data or the source tree.
bool MoveChosenAttributes(IPanelControlData* panel, WidgetID button);
}  // namespace corvane::gui

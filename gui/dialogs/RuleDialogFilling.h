// Filling the edit-rule dialog before it opens, for the rules panel's opener and for a dialog the host opens on
// a rule by itself.
#pragma once

#include "base/CoreTypes.h"

class IDataBase;
class IDialog;
class IVessaStyle;

namespace corvane::gui {

// Puts into the panel of `dialog` a copy of `working`, and the rule `index` of `working` to edit (a new rule,
// offered the runt rule's attributes, for a negative index): its placeholder, its two attribute lists, its
// paragraph styles, its index, and the dialog's title. 1 when the dialog lacks one of its data or there is no
// such rule.
ErrorCode FillEditRuleDialog(IDialog* dialog, IVessaStyle* working, int32 index);

// The database of the paragraph styles the dialog offers: that of the active workspace's paragraph style-group
// manager; nil without one. A rule's list of styles names them in it.
IDataBase* ParagraphStylesDataBase();

}  // namespace corvane::gui

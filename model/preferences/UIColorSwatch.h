// The swatches that stand for the default highlight colours of the preferences: the UI colours of a
// workspace's swatch list.
#pragma once

#include "base/UIDRef.h"

class ISwatchList;

namespace corvane::model {

// The swatch of UI colour `index` in a workspace's swatch list. A swatch that does not exist yet is made as
// part of the workspace's starting point: outside the journal, leaving the modified flag as it was.
// kInvalidUID without a list, for an index outside the UI colours, or while undo, redo or a rollback restores
// the database.
UID UIColorSwatch(ISwatchList* swatches, int32 index);

}  // namespace corvane::model

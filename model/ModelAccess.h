// Small accesses to host objects that several parts of the model share.
#pragma once

#include "base/UIDRef.h"
#include "objmodel/IPMUnknown.h"

class ISwatchList;

namespace pellix {

// The swatch of UI colour `index` in a workspace's swatch list. A swatch that does not exist yet is made as
// part of the workspace's starting point: outside the journal, leaving the modified flag as it was.
// kInvalidUID without a list or for an index outside the UI colours.
UID UIColorSwatch(ISwatchList* swatches, int32 index);

// Broadcasts a model change on the subject of an object (a workspace, a document); nothing without the
// object or its subject.
void BroadcastModelChange(IPMUnknown* object, ClassID theChange, PMIID protocol, void* changedBy);

}  // namespace pellix

// Telling observers of a change of the model: the commands that change styles, rules and preferences
// broadcast on the workspace (or document) that holds what they changed.
#pragma once

#include "base/UIDRef.h"
#include "objmodel/IPMUnknown.h"

namespace corvane::model {

// Broadcasts a model change on the subject of an object (a workspace, a document); nothing without the
// object or its subject.
void BroadcastModelChange(IPMUnknown* object, ClassID theChange, PMIID protocol, void* changedBy);

}  // namespace corvane::model

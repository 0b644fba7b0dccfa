// Small accesses to host objects that several parts of the model share.
#pragma once

#include "base/UIDRef.h"
#include "objmodel/IPMUnknown.h"

class IDataBase;
class ISwatchList;

namespace pellix {

// The workspace of a database: the session workspace (the root of the session database) or a document's
// workspace. An invalid reference when there is none.
UIDRef WorkspaceOf(IDataBase* db);

// Every paragraph style of the database's workspace in hierarchy order, without the root style
// "[No paragraph style]".
UIDList AllParagraphStyles(IDataBase* db);

// The all-paragraph-styles flag of a rule of an old format, checked against the paragraph styles of the
// database: set when the rule kept no style, when the database has none, or when it lists every one of them;
// `stored` otherwise.
int16 CoversAllParagraphStyles(IDataBase* db, const UIDList& listed, int32 kept, int16 stored);

// The swatch of UI colour `index` in a workspace's swatch list. A swatch that does not exist yet is made as
// part of the workspace's starting point: outside the journal, leaving the modified flag as it was.
// kInvalidUID without a list or for an index outside the UI colours.
UID UIColorSwatch(ISwatchList* swatches, int32 index);

// Broadcasts a model change on the subject of an object (a workspace, a document); nothing without the
// object or its subject.
void BroadcastModelChange(const UIDRef& object, ClassID theChange, PMIID protocol, void* changedBy);

}  // namespace pellix

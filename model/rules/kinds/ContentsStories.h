// Tables of contents that the host generated: which contents style generated a story, the paragraph styles
// of its entries, and the level of an entry.
#pragma once

#include "base/UIDRef.h"

class IDataBase;

namespace corvane::model {

// The contents style among `styles` (in their order) whose generated stories hold `story`; kInvalidUID when
// none does. A story that no frame shows is passed over. The walk ends at a UID of 0, at a UID that is no
// contents style, and after a style that keeps no list of generated stories. `entryStyles` (when given)
// collects the paragraph styles of the entries of every style walked, in order, each once.
UID FindContentsStyleOfStory(const UIDList& styles, UID story, UIDList* entryStyles = nullptr);

// The contents styles of the database's workspace.
UIDList ContentsStylesOf(IDataBase* db);

// The level of a contents entry in `paragraphStyle`: the level of the contents style's entry whose paragraphs
// are set in that style (the last one when several are); 0 when none is, or the style cannot be opened.
double ContentsEntryLevel(IDataBase* db, UID contentsStyle, UID paragraphStyle);

}  // namespace corvane::model

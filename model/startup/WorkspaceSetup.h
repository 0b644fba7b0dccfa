// What every workspace that holds styles is given: the default and starter styles, preferences with their
// highlight colours, and (for documents) the model's attributes in the text defaults.
#pragma once

#include "base/UIDRef.h"

class IWorkspace;

namespace corvane::model {

// The session workspace at start-up: its default styles, and its highlight colours where none is set (the
// workspace's UI colour swatches).
void SetUpSessionWorkspace(IWorkspace* session);
// A new document: every style of the session workspace (same-named ones replaced), the default and starter
// styles when that load fails, the session's preferences with their colours mapped to the document's swatches,
// and the session's include switches.
void CopySessionDataToDocument(const UIDRef& document);
// An opened document: the default styles as the session gets them, without leaving changes to save that
// the document did not have.
void SetUpOpenedDocument(const UIDRef& document);
// Makes sure the root paragraph style and the document's text defaults carry the two change trackers and
// the two highlight markers; only missing ones are added.
void EnsureDefaultAttributesExist(IDataBase* document);

}  // namespace corvane::model

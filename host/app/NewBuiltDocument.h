// A new document whose content is built before anyone hears of it (host internal: the description reader
// makes described documents this way, so that the responders to a new document meet it complete).
#pragma once

#include "base/UIDRef.h"

#include <functional>

class IDataBase;

namespace host::app {

// Creates a document with its workspace and lets `build` (may be empty) fill its database, outside the undo
// history. Then, as IApplication::NewDocument does, the document becomes the front document, not modified,
// the responders hear the after-new-document signal, and it starts with no undo history. When `build` fails,
// its error is the result and the document is dropped unseen: no responder hears of it.
ErrorCode NewBuiltDocument(const std::function<ErrorCode(IDataBase*)>& build, UIDRef* document);

}  // namespace host::app

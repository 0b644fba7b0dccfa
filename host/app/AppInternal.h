// Host-internal parts of the application layer shared by its source files.
#pragma once

#include "app/AppIDs.h"
#include "base/UIDRef.h"
#include "db/DataBase.h"

#include <memory>
#include <vector>

namespace host::app {
// The open documents' databases, oldest first.
std::vector<std::unique_ptr<host::db::DataBase>>& Documents();
// Closes every document without signals (the session ends).
void CloseAllDocuments();

// Sends a document signal to its responders.
void SendDocumentSignal(ServiceID signal, const UIDRef& document);
// Sends the second conversion phase for a database opened with outdated data.
void SendPhase2Conversion(host::db::DataBase* db);
}  // namespace host::app

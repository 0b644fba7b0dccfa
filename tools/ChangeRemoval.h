// What the host program's remove-changes command does with a document: take the tracked changes of fitting
// back out of its text, through the model plug-in's own operations (the facade and the utility service).
#pragma once

#include <string>

class IDataBase;

namespace corvane::tools {

enum class RemovedChanges {
    kAll,       // every tracked change: those of rule fixes and those of copy-fit
    kRuleFixes,  // the changes that fixing rule violations made (what fix did)
    kCopyfit     // the changes that copy-fit made
};

// The kinds by name: "all", "fixes", "copyfit"; false for another name.
bool ParseRemovedChanges(const std::string& name, RemovedChanges* out);
// What was removed, for the summary: "all tracked changes", ...
const char* DescribeRemovedChanges(RemovedChanges which);

// Removes the changes from every story of the document. False, with `error`, when the model cannot remove
// them (the plug-in is not loaded, or a story's changes cannot be set back).
bool RemoveDocumentChanges(IDataBase* db, RemovedChanges which, std::string* error);

}  // namespace corvane::tools

/*
 * Turns a removal name into a RemovedChanges value, describes that value, and removes those
 * tracked changes from a document. "all" and "copyfit" go story by story through the facade with a
 * change type. "fixes" goes through one document-wide call of the private utilities.
 * RemoveDocumentChanges returns true on success; otherwise it writes the error code into `error`
 * and returns false.
 */
#include "ChangeRemoval.h"

#include "model/interfaces/ICorvaneFacade.h"
#include "model/interfaces/IPellixChangesTracker.h"
#include "model/interfaces/IPellixPrivateUtils.h"

#include "db/IDocument.h"
#include "objmodel/IDataBase.h"
#include "objmodel/Utils.h"
#include "text/IStoryList.h"
#include "text/ITextModel.h"

#include <algorithm>

namespace corvane::tools {
namespace {

// Removes the changes of `type` story by story through the facade (rule-fix changes take the copy-fit
// changes with them).
ErrorCode RemoveFromEachStory(IDataBase* db, IPellixChangesTracker::PellixChangesType type) {
    // The facade and the story list are both needed; without either, no story is touched and the
    // result is kFailure.
    Utils<ICorvaneFacade> facade;
    InterfacePtr<IStoryList> stories(db, db->GetRootUID(), UseDefaultIID());
    if (!facade || !stories) return kFailure;
    ErrorCode result = kSuccess;
    // Only user-accessible stories are walked.
    for (int32 s = 0; s < stories->GetUserAccessibleStoryCount(); ++s) {
        InterfacePtr<ITextModel> model(db, stories->GetNthUserAccessibleStoryUID(s), UseDefaultIID());
        // A story whose text model cannot be queried is skipped and does not count as a failure.
        if (!model) continue;
        // The range spans the whole story; std::max keeps its length at zero or more.
        const Host::TextRange story(model, RangeData(0, std::max(model->TotalLength(), 0)));
        // Every story is handled; the first failure is the result.
        if (ErrorCode e = facade->RemovePellixChanges(story, type); e != kSuccess && result == kSuccess) result = e;
    }
    return result;
}

}  // namespace

// An unknown name returns false and leaves *out as it was.
bool ParseRemovedChanges(const std::string& name, RemovedChanges* out) {
    if (name == "all") *out = RemovedChanges::kAll;
    else if (name == "fixes") *out = RemovedChanges::kRuleFixes;
    else if (name == "copyfit") *out = RemovedChanges::kCopyfit;
    else return false;
    return true;
}

const char* DescribeRemovedChanges(RemovedChanges which) {
    switch (which) {
    case RemovedChanges::kAll: return "all tracked changes";
    case RemovedChanges::kRuleFixes: return "the changes of rule fixes";
    case RemovedChanges::kCopyfit: return "the changes of copy-fit";
    }
    // Reached only for a value outside the three enumerators.
    return "";
}

bool RemoveDocumentChanges(IDataBase* db, RemovedChanges which, std::string* error) {
    // Starting at kFailure makes a value outside the switch report an error.
    ErrorCode result = kFailure;
    switch (which) {
    // kAll takes the story-by-story path with the rule-fix type, while kRuleFixes below takes the
    // document-wide path, so the two names do not share code.
    case RemovedChanges::kAll: result = RemoveFromEachStory(db, IPellixChangesTracker::kRuleFixChanges); break;
    case RemovedChanges::kCopyfit: result = RemoveFromEachStory(db, IPellixChangesTracker::kCopyfitChanges); break;
    case RemovedChanges::kRuleFixes: {
        // The model's document-wide removal of what fixing did.
        Utils<IPellixPrivateUtils> utilities;
        InterfacePtr<IDocument> document(db, db->GetRootUID(), UseDefaultIID());
        // A missing utilities interface or document counts as kFailure.
        result = utilities && document ? utilities->RemovePellixChangesFromDoc(document) : ErrorCode(kFailure);
        break;
    }
    }
    // `error` is written only on failure, so it must be non-null whenever removal can fail.
    if (result == kSuccess) return true;
    *error = "the changes could not be removed (error " + std::to_string(result.Get()) +
             "; is the model plug-in loaded?)";
    return false;
}

}  // namespace corvane::tools

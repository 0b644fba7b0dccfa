/*
 * Sends signals to responder services and turns error codes into text. Send creates a
 * kSignalMgrBoss, sets its service ID and lets a fill step put document or second-conversion data
 * on the same object. It then creates each responder class in plug-in load order and calls Respond
 * with that object. The static_casts to the concrete classes hold because the boss registered
 * below carries exactly these implementations. PMGetErrorString tries the host's own table first,
 * then each error-string service, then falls back to the code in hexadecimal.
 */
#include "app/Services.h"

#include "app/AppInternal.h"
#include "cmd/ICommand.h"
#include "db/IDocument.h"
#include "db/IWorkspace.h"
#include "objmodel/HostClasses.h"
#include "objmodel/ObjectModel.h"
#include "objmodel/PlugInManager.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

class SignalMgr final : public CPMUnknown<ISignalMgr> {
public:
    explicit SignalMgr(IPMUnknown* boss) : CPMUnknown<ISignalMgr>(boss) {}
    ServiceID GetServiceID() const override { return fID; }
    ServiceID fID;
};

class DocumentSignalData final : public CPMUnknown<IDocumentSignalData> {
public:
    explicit DocumentSignalData(IPMUnknown* boss) : CPMUnknown<IDocumentSignalData>(boss) {}
    UIDRef GetDocument() const override { return fDocument; }
    UIDRef fDocument;
};

class Phase2Conversion final : public CPMUnknown<IPhase2Conversion> {
public:
    explicit Phase2Conversion(IPMUnknown* boss) : CPMUnknown<IPhase2Conversion>(boss) {}
    int32 GetKind() const override { return fKind; }
    UIDRef GetRootRef() const override { return fRoot; }
    PluginDataVersion GetDataVersion(PluginID plugin) const override {
        // A root without a database yields a default-constructed version rather than a lookup.
        return fRoot.GetDataBase() ? fRoot.GetDataBase()->GetPluginVersion(plugin) : PluginDataVersion{};
    }
    // Stays kOther when the root is neither a document nor a workspace.
    int32 fKind = kOther;
    UIDRef fRoot;
};

class StartupShutdownProvider final : public CServiceProvider {
public:
    explicit StartupShutdownProvider(IPMUnknown* boss) : CServiceProvider(boss, {kStartupShutdownService}) {}
};

// The responders of a signal in the order they hear it: the plug-ins' in the order the plug-ins were loaded (the
// model's before the user interface's), then the host's own (the user interface follows what they did); by
// class within each.
std::vector<ClassID> RespondersInOrder(ServiceID signal) {
    const std::vector<IPlugIn*> loaded = host::objmodel::PlugInManager::GetLoadedPlugIns();
    auto rank = [&](ClassID cls) {
        IPlugIn* owner = host::objmodel::PlugInManager::FindPlugInByOwner(ObjectModel::GetClassOwner(cls));
        auto it = std::find(loaded.begin(), loaded.end(), owner);
        // A class whose owner is not found or is not among the loaded plug-ins ranks
        // loaded.size(), after every plug-in: with plug-ins [A, B] loaded, B's classes rank 1 and
        // host classes rank 2.
        return owner && it != loaded.end() ? static_cast<size_t>(it - loaded.begin()) : loaded.size();
    };
    std::vector<ClassID> classes = ObjectModel::FindServices(signal);
    // The stable sort keeps FindServices' order among classes of equal rank.
    std::stable_sort(classes.begin(), classes.end(), [&](ClassID a, ClassID b) { return rank(a) < rank(b); });
    return classes;
}

// Creates the signal manager, lets `fill` set its data and hands it to every responder of `signal`.
template <class Fill>
void Send(ServiceID signal, Fill fill) {
    InterfacePtr<ISignalMgr> mgr(CreateObject2<ISignalMgr>(kSignalMgrBoss));
    if (!mgr) return;
    // This cast holds only because kSignalMgrBoss registers kSignalMgrImpl for ISignalMgr.
    static_cast<SignalMgr*>(mgr.get())->fID = signal;
    fill(mgr.get());
    // The responder list is built after the data is filled in. A class that cannot be created is
    // skipped, and the others still respond.
    for (ClassID cls : RespondersInOrder(signal))
        if (InterfacePtr<IResponder> responder(CreateObject2<IResponder>(cls)); responder) responder->Respond(mgr);
}

void SetDocument(ISignalMgr* mgr, const UIDRef& document) {
    InterfacePtr<IDocumentSignalData> data(mgr, IID_IDOCUMENTSIGNALDATA);
    // When the manager lacks the interface, nothing is set and the document reference stays
    // default.
    if (data) static_cast<DocumentSignalData*>(data.get())->fDocument = document;
}

}  // namespace

CREATE_PMINTERFACE(SignalMgr, kSignalMgrImpl);
CREATE_PMINTERFACE(DocumentSignalData, kDocumentSignalDataImpl);
CREATE_PMINTERFACE(Phase2Conversion, kPhase2ConversionImpl);
CREATE_PMINTERFACE(StartupShutdownProvider, kStartupShutdownProviderImpl);
HOST_CLASS({kSignalMgrBoss,
            kInvalidClass,
            {{IID_ISIGNALMGR, kSignalMgrImpl},
             {IID_IDOCUMENTSIGNALDATA, kDocumentSignalDataImpl},
             {IID_IPHASE2CONVERSION, kPhase2ConversionImpl}},
            "kSignalMgrBoss"});

namespace host::app {

void SendDocumentSignal(ServiceID signal, const UIDRef& document) {
    Send(signal, [&](ISignalMgr* mgr) { SetDocument(mgr, document); });
}

// `db` is dereferenced at once, so it must not be null.
void SendPhase2Conversion(host::db::DataBase* db) {
    const UIDRef root(db, db->GetRootUID());
    Send(kPhase2ConversionSignalResponderService, [&](ISignalMgr* mgr) {
        InterfacePtr<IPhase2Conversion> data(mgr, IID_IPHASE2CONVERSION);
        if (!data) return;
        auto* p2 = static_cast<Phase2Conversion*>(data.get());
        p2->fRoot = root;
        // The document check comes first, and only a document root also gets IDocumentSignalData
        // set, so responders see the same document as for document signals.
        if (InterfacePtr<IDocument> doc(root, IID_IDOCUMENT); doc) {
            p2->fKind = IPhase2Conversion::kDocument;
            SetDocument(mgr, root);
        } else if (InterfacePtr<IWorkspace> ws(root, IID_IWORKSPACE); ws) {
            p2->fKind = IPhase2Conversion::kWorkspace;
        }
    });
}

}  // namespace host::app

// ---- error strings ---------------------------------------------------------------------------------------

PMString CErrorStringService::GetErrorString(ErrorCode code) {
    // A plug-in that is not loaded, or a code missing from its table, gives an empty key.
    if (IPlugIn* p = host::objmodel::PlugInManager::FindPlugIn(fPlugin))
        for (const ErrorStringEntry& e : p->GetResources().errorStrings)
            if (e.code == code) return PMString(e.key);
    return PMString();
}

namespace ErrorUtils {

PMString PMGetErrorString(ErrorCode code) {
    static const struct {
        ErrorCode code;
        const char* text;
    } kHostErrors[] = {
        {kSuccess, "No error"},
        {kFailure, "The operation failed"},
        {kOutOfMemoryError, "Out of memory"},
        {kCancel, "Cancelled"},
        {kCorruptDataError, "The document is damaged and cannot be read"},
        {kDataVersionError, "The document was written by a newer version and cannot be read"},
        {kFileNotFoundError, "The file cannot be opened"},
        {kFileWriteError, "The file cannot be written"},
        {kInvalidParameterError, "Invalid parameter"},
    };
    // Host codes are matched first, so no plug-in service can replace their text.
    for (const auto& e : kHostErrors)
        if (e.code == code) return PMString(e.text);
    for (ClassID cls : ObjectModel::GetClassesWith(IID_IERRORSTRINGSERVICE)) {
        InterfacePtr<IErrorStringService> service(CreateObject2<IErrorStringService>(cls));
        if (!service) continue;
        PMString key = service->GetErrorString(code);
        // The first service that returns a non-empty key wins; that key is translated before it is
        // returned.
        if (key.empty()) continue;
        key.Translate();
        return key;
    }
    char buf[32];
    // Without any text, the code is shown in hexadecimal, for example code 0x2A gives "Error
    // 0x2A". 32 bytes hold the prefix and all eight hex digits.
    std::snprintf(buf, sizeof buf, "Error 0x%X", code.Get());
    return PMString(buf);
}

}  // namespace ErrorUtils

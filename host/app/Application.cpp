// The application and its documents; the workspace and document objects.
#include "app/AppInternal.h"
#include "base/IdentifierText.h"
#include "app/NewBuiltDocument.h"
#include "app/IApplication.h"
#include "app/Services.h"
#include "cmd/CommandProcessor.h"
#include "db/IDocument.h"
#include "db/IPMStream.h"
#include "db/IWorkspace.h"
#include "db/Journal.h"
#include "db/OpenCheck.h"
#include "notify/ISubject.h"
#include "notify/NotifyIDs.h"
#include "objmodel/HostClasses.h"
#include "objmodel/ObjectModel.h"

#include <algorithm>
#include <string>

namespace {

// Adds nothing to the base IWorkspace implementation; it serves kWorkspaceBoss and, through
// inheritance, kDocWorkspaceBoss (see HOST_CLASS below).
class Workspace final : public CPMUnknown<IWorkspace> {
public:
    explicit Workspace(IPMUnknown* boss) : CPMUnknown<IWorkspace>(boss) {}
};

// The persistent IDocument of kDocBoss. It stores only its workspace's UID, and the workspace
// reference is built from this object's own database, so the workspace must live in the same file.
class DocumentPersist final : public CPMUnknown<IDocument> {
public:
    explicit DocumentPersist(IPMUnknown* boss) : CPMUnknown<IDocument>(boss) {}
    UIDRef GetDocWorkSpace() const override { return UIDRef(::GetDataBase(this), fWorkspace); }
    PMString GetName() const override {
        IDataBase* db = ::GetDataBase(this);
        return db ? db->GetName() : PMString();
    }
    // One call serves both reading and writing: the stream's direction decides whether fWorkspace
    // is filled or stored.
    void ReadWrite(IPMStream* s, ImplementationID) { s->XferObject(fWorkspace); }
    void SetWorkspace(UID uid) {
        // PreDirty comes before the change, so the object is marked as changing ahead of the new
        // value.
        PreDirty();
        fWorkspace = uid;
    }

private:
    UID fWorkspace;
};

// Incremented before use, so the first new document is Untitled-1; CloseAllDocuments resets it.
int gUntitled = 0;

// An opened document's root names its workspace, an object of the file: without it the document would open without
// its styles, fitting styles and preferences, and be saved so.
bool CheckWorkspaceIsThere(IDataBase* db, std::string* message) {
    InterfacePtr<IDocument> doc(db, db->GetRootUID(), IID_IDOCUMENT);
    if (!doc) return true;  // not a document: nothing here names a workspace
    const UID workspace = doc->GetDocWorkSpace().GetUID();
    // All three must hold: the UID is valid, the database has it, and its class is exactly
    // kDocWorkspaceBoss.
    if (workspace.IsValid() && db->IsValidUID(workspace) && db->GetClass(workspace) == kDocWorkspaceBoss) return true;
    // The message tells a workspace object of the wrong class apart from a UID that is invalid or
    // absent from the file.
    if (message)
        *message = "the document is corrupt: its workspace, object " + IdentifierText(workspace) +
                   (workspace.IsValid() && db->IsValidUID(workspace) ? ", is of another kind"
                                                                      : ", is not in the file");
    return false;
}

// The comma expression runs AddOpenCheck during static initialisation and stores true, so the
// check is registered before any document can be opened.
[[maybe_unused]] const bool gWorkspaceCheckRegistered = (host::db::AddOpenCheck(&CheckWorkspaceIsThere), true);

host::db::DataBase* FindDocument(const IDocument* document) {
    IDataBase* db = ::GetDataBase(document);
    for (auto& d : host::app::Documents())
        if (d.get() == db && db) return d.get();
    return nullptr;
}

IDocument* RootDocument(host::db::DataBase* db) {
    // Objects of a database stay in its instance cache, so the pointer outlives the reference.
    InterfacePtr<IDocument> doc(db, db->GetRootUID(), IID_IDOCUMENT);
    return doc.get();
}

// A new or opened document's set-up (responders, conversion) is not undoable.
UIDRef Adopt(std::unique_ptr<host::db::DataBase> db, ServiceID signal) {
    // The raw pointer is taken before the move empties `db`.
    host::db::DataBase* p = db.get();
    host::app::Documents().push_back(std::move(db));
    const UIDRef ref(p, p->GetRootUID());
    // Only opened files with outdated plug-in data get the conversion, and it runs before the
    // after-open signal, so responders see converted data.
    if (signal == kAfterOpenDocSignalResponderService && !p->GetOutdatedPlugIns().empty())
        host::app::SendPhase2Conversion(p);
    host::app::SendDocumentSignal(signal, ref);
    // Forgetting the journal after the signals also drops what the responders changed, so undo
    // history starts after them.
    host::db::Journal::Forget(p);
    return ref;
}

}  // namespace

namespace host::app {

ErrorCode NewBuiltDocument(const std::function<ErrorCode(IDataBase*)>& build, UIDRef* document) {
    auto db = std::make_unique<host::db::DataBase>(PMString("Untitled-" + std::to_string(++gUntitled)));
    db->BeginSetup();
    const UID root = db->CreateRoot(kDocBoss);
    const UID workspace = db->NewUID(kDocWorkspaceBoss);
    InterfacePtr<IDocument> doc(db.get(), root, IID_IDOCUMENT);
    // The cast relies on kDocBoss's IDocument being DocumentPersist, as its HOST_CLASS below
    // declares.
    if (doc) static_cast<DocumentPersist*>(doc.get())->SetWorkspace(workspace);
    db->EndSetup();
    // On failure the unique_ptr destroys the database, but gUntitled stays advanced: if Untitled-3
    // fails, the next document is Untitled-4.
    if (!doc || !workspace.IsValid()) return kFailure;
    if (build)
        if (ErrorCode e = build(db.get()); e != kSuccess) return e;
    // Whatever `build` added counts as the starting content, so a fresh document is not shown as
    // unsaved.
    db->SetModified(kFalse);
    const UIDRef ref = Adopt(std::move(db), kAfterNewDocSignalResponderService);
    if (document) *document = ref;
    return kSuccess;
}

}  // namespace host::app

namespace {

class Application final : public CPMUnknown<IApplication> {
public:
    explicit Application(IPMUnknown* boss) : CPMUnknown<IApplication>(boss) {}

    int32 CountDocuments() const override { return static_cast<int32>(host::app::Documents().size()); }
    IDocument* GetNthDocument(int32 index) const override {
        auto& docs = host::app::Documents();
        return index >= 0 && index < CountDocuments() ? RootDocument(docs[static_cast<size_t>(index)].get()) : nullptr;
    }
    // The newest entry is the front; with no documents the index is -1 and GetNthDocument answers
    // nil.
    IDocument* GetFrontDocument() const override { return GetNthDocument(CountDocuments() - 1); }

    // A save's result, with the reason of a failed write in `message`; a saved document is clean where the
    // history now stands.
    static ErrorCode Said(const host::db::DataBase* db, ErrorCode result, std::string* message) {
        // The reason is fetched only on failure; a success clears `message`.
        if (message) *message = result == kSuccess ? std::string() : db->SaveError();
        if (result == kSuccess) host::cmd::CommandProcessor::NoteSaved(db);
        return result;
    }

    ErrorCode NewDocument(UIDRef* document) override { return host::app::NewBuiltDocument(nullptr, document); }

    ErrorCode OpenDocument(const std::string& path, UIDRef* document, std::string* message) override {
        ErrorCode error = kSuccess;
        std::unique_ptr<host::db::DataBase> db = host::db::DataBase::Open(path, &error, message);
        if (!db) return error;
        // A file that opens but whose root lacks IDocument is refused; `db` is destroyed when
        // returning, so nothing stays open.
        if (!RootDocument(db.get())) {
            if (message) *message = path + ": the file holds no document";
            return kCorruptDataError;
        }
        const UIDRef ref = Adopt(std::move(db), kAfterOpenDocSignalResponderService);
        if (document) *document = ref;
        return kSuccess;
    }

    ErrorCode SaveDocument(IDocument* document, std::string* message) override {
        host::db::DataBase* db = FindDocument(document);
        return db ? Said(db, db->Save(), message) : kInvalidParameterError;
    }
    ErrorCode SaveDocumentAs(IDocument* document, const std::string& path, std::string* message) override {
        host::db::DataBase* db = FindDocument(document);
        return db ? Said(db, db->SaveAs(path), message) : kInvalidParameterError;
    }

    ErrorCode CloseDocument(IDocument* document) override {
        host::db::DataBase* db = FindDocument(document);
        if (!db) return kInvalidParameterError;
        // The before-close signal goes out while the document is still listed and intact, which is
        // why the search below is repeated.
        host::app::SendDocumentSignal(kBeforeCloseDocSignalResponderService, UIDRef(db, db->GetRootUID()));
        auto& docs = host::app::Documents();
        // A responder may have closed it meanwhile.
        auto it = std::find_if(docs.begin(), docs.end(), [db](const auto& d) { return d.get() == db; });
        if (it == docs.end()) return kSuccess;
        // Taken out of the list before being destroyed, and destroyed before the after-close
        // signal, so responders to that signal find it neither listed nor alive; that is also why
        // they get an empty UIDRef.
        std::unique_ptr<host::db::DataBase> closing = std::move(*it);
        docs.erase(it);
        closing.reset();
        host::app::SendDocumentSignal(kAfterCloseDocSignalResponderService, UIDRef());
        return kSuccess;
    }
};

}  // namespace

CREATE_PMINTERFACE(Workspace, kWorkspaceImpl);
CREATE_PERSIST_PMINTERFACE(DocumentPersist, kDocumentPersistImpl);
CREATE_PMINTERFACE(Application, kApplicationImpl);
HOST_CLASS({kWorkspaceBoss,
            kInvalidClass,
            {{IID_IWORKSPACE, kWorkspaceImpl}, {IID_ISUBJECT, kSubjectImpl}},
            "kWorkspaceBoss"});
// Derives from kWorkspaceBoss without adding interfaces; CheckWorkspaceIsThere demands this exact
// class for a document's workspace.
HOST_CLASS({kDocWorkspaceBoss, kWorkspaceBoss, {}, "kDocWorkspaceBoss"});
HOST_CLASS(
    {kDocBoss, kInvalidClass, {{IID_IDOCUMENT, kDocumentPersistImpl}, {IID_ISUBJECT, kSubjectImpl}}, "kDocBoss"});

namespace host::app {

std::vector<std::unique_ptr<host::db::DataBase>>& Documents() {
    static auto* docs = new std::vector<std::unique_ptr<host::db::DataBase>>;  // ended by Session::End, not at exit
    return *docs;
}

void CloseAllDocuments() {
    auto& docs = Documents();
    while (!docs.empty()) docs.pop_back();
    // Numbering starts again at Untitled-1 after the session's documents are gone.
    gUntitled = 0;
}

}  // namespace host::app

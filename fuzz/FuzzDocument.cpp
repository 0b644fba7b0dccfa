/*
 * Runs each document through the checks the fuzz targets rely on: the host session starts once, a
 * document is described and drawn, saved to a scratch file of this process, closed, opened again
 * and must describe the same, then closed. Any broken expectation goes through Broken, which
 * prints and aborts so the fuzzer keeps the input as a crash. A refused input must come with a
 * message and leave no document open.
 */
#include "FuzzDocument.h"

#include "DocumentReport.h"
#include "app/IApplication.h"
#include "app/ISession.h"
#include "app/Session.h"
#include "db/IDocument.h"
#include "draw/PageRenderer.h"
#include "objmodel/IDataBase.h"
#include "support/RecordingGraphicsPort.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <unistd.h>

// Fontconfig keeps allocations of its own configuration past the end of the process on purpose; they are no
// finding of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace corvane::fuzz {

namespace {

// Aborting rather than returning makes a failed check a crash; the flush gets the message out
// first.
[[noreturn]] void Broken(const std::string& what) {
    std::fprintf(stderr, "fuzz: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

InterfacePtr<IApplication> App() {
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> app(session ? session->QueryApplication() : nullptr);
    if (!app) Broken("no host session runs");
    return app;
}

// Composes and describes the document, then draws every page.
std::string Use(IDataBase* db) {
    // This text, taken before drawing, is what Exercise compares with the reopened copy.
    const std::string described = corvane::tools::DescribeDocument(db);
    host::draw::PageRenderer renderer(db);
    for (int32 n = 0; n < renderer.CountPages(); ++n) {
        // Each page gets a fresh recording port whose recording is dropped; only a crash or abort
        // while drawing matters.
        corvane::test::RecordingGraphicsPort port;
        renderer.DrawPage(n, &port);
    }
    return described;
}

void Close(const UIDRef& document) {
    InterfacePtr<IDocument> doc(document, UseDefaultIID());
    if (!doc || App()->CloseDocument(doc) != kSuccess) Broken("an open document does not close");
}

}  // namespace

void StartSession() {
    // The static initializer runs the lambda once per process, so later calls do not start the
    // session again.
    static const bool started = [] {
        std::string error;
        if (host::app::Session::Start() != kSuccess ||
            host::app::Session::LoadPlugIns(CORVANE_PLUGIN_DIR, &error) != kSuccess)
            Broken("the session did not start: " + error);
        return true;
    }();
    (void)started;
}

std::string ScratchPath(const char* what) {
    const char* dir = std::getenv("TMPDIR");
    // The process id keeps jobs running side by side off each other's files; an unset or empty
    // TMPDIR falls back to /tmp.
    return std::string(dir && *dir ? dir : "/tmp") + "/corvane-fuzz-" + std::to_string(getpid()) + "-" + what;
}

void WriteScratch(const std::string& path, const uint8_t* bytes, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
    if (!out.flush()) Broken("cannot write the scratch file " + path);
}

void Exercise(const UIDRef& document) {
    IDataBase* db = document.GetDataBase();
    if (!db) Broken("an opened document has no database");
    // The documents open besides this one; with one open, before is 0, and both closes must bring
    // the count back to it.
    const int32 before = App()->CountDocuments() - 1;
    const std::string described = Use(db);

    const std::string saved = ScratchPath("saved.crv");
    {
        InterfacePtr<IDocument> doc(document, UseDefaultIID());
        if (!doc || App()->SaveDocumentAs(doc, saved) != kSuccess) Broken("an open document does not save");
    }
    // The original closes first, so the saved file opens on its own.
    Close(document);

    UIDRef reopened;
    std::string message;
    if (App()->OpenDocument(saved, &reopened, &message) != kSuccess)
        Broken("a saved document does not open again: " + message);
    const std::string again = Use(reopened.GetDataBase());
    if (again != described)
        Broken("the saved document composes differently:\n--- before saving\n" + described + "--- reopened\n" + again);
    Close(reopened);
    std::remove(saved.c_str());
    if (App()->CountDocuments() != before) Broken("documents were left open");
}

void CheckRefusal(const std::string& message) {
    if (message.empty()) Broken("a refusal without a message");
    // A refusal must leave no document open at all, not only none added.
    if (App()->CountDocuments() != 0) Broken("a refused document was left open");
}

}  // namespace corvane::fuzz

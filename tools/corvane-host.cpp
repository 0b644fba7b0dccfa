// corvane-host: the host program. Starts a session, loads the three plug-ins and runs commands on documents.
//
//   corvane-host [--plugins DIR]                                  describes the host and its plug-ins
//   corvane-host [--plugins DIR] render DOC -o OUT.pdf|OUT.png [--page N]
//   corvane-host [--plugins DIR] info DOC
//
// DOC is a document description (JSON) or a saved document. Exit codes: 0 done, 1 bad input (the reason on
// stderr), 2 wrong usage.
#include "DocumentReport.h"
#include "app/Session.h"
#include "draw/CairoGraphicsPort.h"
#include "draw/PageRenderer.h"
#include "objmodel/PlugInManager.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kOk = 0;
constexpr int kBadInput = 1;
constexpr int kUsage = 2;

const char kUsageText[] =
    "usage: corvane-host [--plugins DIR]\n"
    "       corvane-host [--plugins DIR] render DOC -o OUT.pdf|OUT.png [--page N]\n"
    "       corvane-host [--plugins DIR] info DOC\n"
    "DOC is a document description (.json) or a saved document.\n";

int Usage(const std::string& why) {
    std::fprintf(stderr, "corvane-host: %s\n%s", why.c_str(), kUsageText);
    return kUsage;
}

// The host session of one run, with the plug-ins loaded from `pluginDir`; ends when it goes.
class RunSession {
public:
    explicit RunSession(const std::string& pluginDir) : fStarted(host::app::Session::Start() == kSuccess) {
        if (!fStarted)
            fError = "the host session did not start";
        else
            fPlugIns = host::app::Session::LoadPlugIns(pluginDir, &fError) == kSuccess;
    }
    ~RunSession() {
        if (fStarted) host::app::Session::End();
    }
    RunSession(const RunSession&) = delete;
    RunSession& operator=(const RunSession&) = delete;

    bool Started() const { return fStarted; }
    bool PlugInsLoaded() const { return fPlugIns; }
    // Why the session did not start or the plug-ins did not load.
    const std::string& Error() const { return fError; }

private:
    bool fStarted = false;
    bool fPlugIns = false;
    std::string fError;
};

int Describe(const std::string& pluginDir) {
    RunSession session(pluginDir);
    if (!session.PlugInsLoaded()) {
        std::fprintf(stderr, "corvane-host: %s\n", session.Error().c_str());
        return kBadInput;
    }
    std::printf("corvane-host: copy-fitting host session\n");
    for (IPlugIn* p : host::objmodel::PlugInManager::GetLoadedPlugIns())
        std::printf("  plug-in %-28s id 0x%X, %zu implementations, %zu classes\n", p->GetName(), p->GetPluginID().Get(),
                    p->GetFactories().size(), p->GetResources().classes.size());
    return kOk;
}

// Opens `doc` for a document command; nil, with the reason on stderr, when it cannot. Without the plug-ins
// the commands still work (they only add their attributes and adornments), so a failure to load them is a
// warning.
IDataBase* OpenForCommand(const RunSession& session, const std::string& doc) {
    if (!session.Started()) {
        std::fprintf(stderr, "corvane-host: %s\n", session.Error().c_str());
        return nullptr;
    }
    if (!session.PlugInsLoaded())
        std::fprintf(stderr, "corvane-host: warning: running without the plug-ins: %s\n", session.Error().c_str());
    std::string error;
    IDataBase* db = corvane::tools::LoadDocument(doc, &error);
    if (!db) std::fprintf(stderr, "corvane-host: %s\n", error.c_str());
    return db;
}

// A positive page number (1-based); none for anything else.
std::optional<int32> ParsePage(const char* text) {
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    if (!*text || *end || n < 1 || n > 1000000) return std::nullopt;
    return int32(n);
}

int Render(const std::string& pluginDir, const std::vector<std::string>& args) {
    std::string doc, out;
    int32 page = -1;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "-o" || a == "--output") {
            if (i + 1 >= args.size()) return Usage("-o needs a file name");
            out = args[++i];
        } else if (a == "--page") {
            if (i + 1 >= args.size()) return Usage("--page needs a page number");
            const auto n = ParsePage(args[++i].c_str());
            if (!n) return Usage("--page needs a page number from 1 on, not '" + args[i] + "'");
            page = *n - 1;
        } else if (!a.empty() && a[0] == '-') {
            return Usage("render does not know the option " + a);
        } else if (doc.empty()) {
            doc = a;
        } else {
            return Usage("render takes one document");
        }
    }
    if (doc.empty()) return Usage("render needs a document");
    if (out.empty()) return Usage("render needs an output file: -o OUT.pdf or -o OUT.png");
    if (!host::draw::CairoOutput::FormatOf(out)) return Usage("the output must end in .pdf or .png: " + out);

    RunSession session(pluginDir);
    IDataBase* db = OpenForCommand(session, doc);
    if (!db) return kBadInput;
    std::string error;
    if (!host::draw::RenderDocument(db, out, page, &error)) {
        std::fprintf(stderr, "corvane-host: %s: %s\n", doc.c_str(), error.c_str());
        return kBadInput;
    }
    return kOk;
}

int Info(const std::string& pluginDir, const std::vector<std::string>& args) {
    if (args.size() != 1 || (!args[0].empty() && args[0][0] == '-')) return Usage("info takes one document");
    RunSession session(pluginDir);
    IDataBase* db = OpenForCommand(session, args[0]);
    if (!db) return kBadInput;
    std::fputs(corvane::tools::DescribeDocument(db).c_str(), stdout);
    return kOk;
}

}  // namespace

int main(int argc, char** argv) {
    std::string pluginDir = CORVANE_PLUGIN_DIR;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--plugins") == 0) {
            if (i + 1 >= argc) return Usage("--plugins needs a folder");
            pluginDir = argv[++i];
        } else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsageText, stdout);
            return kOk;
        } else {
            args.push_back(argv[i]);
        }
    }
    if (args.empty()) return Describe(pluginDir);
    const std::string command = args.front();
    args.erase(args.begin());
    if (command == "render") return Render(pluginDir, args);
    if (command == "info") return Info(pluginDir, args);
    return Usage("unknown command '" + command + "'");
}

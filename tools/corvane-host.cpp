// corvane-host: the host program. Starts a session, loads the three plug-ins and runs commands on documents.
//
//   corvane-host [--plugins DIR]                                  describes the host and its plug-ins
//   corvane-host [--plugins DIR] render DOC -o OUT.pdf|OUT.png [--page N] [--highlight LIST]
//   corvane-host [--plugins DIR] info DOC
//   corvane-host [--plugins DIR] check DOC [--style NAME] [--scope story|document]
//   corvane-host [--plugins DIR] fix DOC -o OUT.cvd [--style NAME] [--pdf FILE [--highlight LIST]]
//   corvane-host [--plugins DIR] remove-changes DOC -o OUT.cvd [--changes all|fixes|copyfit]
//   corvane-host [--plugins DIR] gui [DOC [--snapshot OUT.png
//                                         [--panel ID [--detail-level N] [--click ID]... | --dialog ID [--item N]]]]
//   corvane-host [--plugins DIR] script FILE.js [DOC...] [-o OUT] [--scripting-version 5.0|6.0]
//
// Each option is given at most once (--click once per widget; -o and --output are one option); "--" ends the
// options. DOC is a document description (JSON) or a saved document. Exit codes: 0 done (check: nothing found;
// fix: the fixed document saved, violations left or not), 1 bad input or an output that cannot be written (the
// reason on stderr), 2 wrong usage (the line that says what is wrong), 3 check found violations, 4 the script
// failed (its file, line and error on stderr).
#include "ChangeRemoval.h"
#include "DocumentReport.h"
#include "FittingJob.h"
#include "GivenOptions.h"
#include "GuiCommand.h"
#include "HighlightSwitches.h"
#include "OutputFiles.h"
#include "RunSession.h"
#include "app/IApplication.h"
#include "app/ISession.h"
#include "app/Session.h"
#include "base/InputFile.h"
#include "cmd/ICommand.h"
#include "db/IDocument.h"
#include "draw/CairoGraphicsPort.h"
#include "draw/LayoutWalk.h"
#include "draw/PageRenderer.h"
#include "font/Face.h"
#include "model/interfaces/IVessaStyle.h"
#include "objmodel/IDataBase.h"
#include "objmodel/PlugInManager.h"
#include "script/JavaScript.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kOk = 0;
constexpr int kBadInput = 1;
constexpr int kUsage = 2;
constexpr int kViolationsFound = 3;
constexpr int kScriptFailed = 4;

// Documents are saved in the host's own format, under this extension.
constexpr const char* kSavedDocumentExtension = ".cvd";

const char kUsageText[] =
    "usage: corvane-host [--plugins DIR]\n"
    "       corvane-host [--plugins DIR] render DOC -o OUT.pdf|OUT.png [--page N] [--highlight LIST]\n"
    "       corvane-host [--plugins DIR] info DOC\n"
    "       corvane-host [--plugins DIR] check DOC [--style NAME] [--scope story|document]\n"
    "       corvane-host [--plugins DIR] fix DOC -o OUT.cvd [--style NAME] [--pdf FILE [--highlight LIST]]\n"
    "       corvane-host [--plugins DIR] remove-changes DOC -o OUT.cvd [--changes all|fixes|copyfit]\n"
    "       corvane-host [--plugins DIR] gui [DOC [--snapshot OUT.png\n"
    "                                         [--panel ID [--detail-level N] [--click ID]... | --dialog ID [--item "
    "N]]]]\n"
    "       corvane-host [--plugins DIR] script FILE.js [DOC...] [-o OUT] [--scripting-version 5.0|6.0]\n"
    "Each option is given at most once; --click once for each widget clicked. -o OUT is also --output OUT.\n"
    "After -- every argument is a document (or the script), even one whose name starts with \"-\".\n"
    "DOC is a document description (.json) or a saved document. NAME is a fitting style of the document\n"
    "(\"[Default]\" when not given). render draws every page into a PDF, and one page into a PNG: the page\n"
    "--page names, page 1 without it. check exits with 3 when it finds violations, 0 when it finds none.\n"
    "fix saves the fixed document in the document format (OUT ends in .cvd) and exits with 0 once it is saved,\n"
    "whether violations are left or not (its report lists them). remove-changes takes the tracked changes back\n"
    "out (all of them, those of rule fixes or those of copy-fit) and saves the document so.\n"
    "Bad input, or an output that cannot be written, exits with 1; wrong usage exits with 2.\n"
    "Every output is checked before any work: it must not be an input (a document or the script), a folder,\n"
    "a device, a pipe, a symbolic link or a read-only file, and its folder must exist.\n"
    "A rendering shows the highlights the document's preferences switch on; --highlight switches them for this\n"
    "rendering only: a comma-separated list of changes (tightened and loosened text), rivers, keeps (keep-option\n"
    "overrides) and all; or none alone.\n"
    "gui opens the window; --snapshot draws it (or the panel or dialog with that widget ID) off screen,\n"
    "a panel at a detail level and after clicking its widgets in order. --item N is for the edit-rule dialog\n"
    "(0x10BA4D): it opens on rule N of the current style.\n"
    "script runs a JavaScript file with the documents open (app.documents), at the newest scripting version\n"
    "unless asked for another; -o saves the first document when the script succeeds. A script error exits with 4.\n";

// Writes "corvane-host: MESSAGE" on stderr. What the command printed so far is written out first, so that in a
// log both outputs share the message stands on its own line, where it happened, not inside a line of the report.
void Complain(const std::string& message) {
    std::fflush(stdout);
    std::fprintf(stderr, "corvane-host: %s\n", message.c_str());
}

// Wrong usage: the one line that says what is wrong, and where the usage is (the whole of it would push that
// line out of sight).
int Usage(const std::string& why) {
    Complain(why);
    std::fputs("run corvane-host --help for the usage\n", stderr);
    return kUsage;
}

// The message for an option given an empty string where a file name belongs: a name was given, but it is empty.
std::string EmptyFileName(const std::string& option) { return option + " is given an empty file name"; }

// Why a write to standard output failed, when it failed before the last flush: a long report fails while it is
// written, and the flush at the end then finds nothing left to write.
int gStdoutError = 0;

// Writes a report of any length on standard output, noting why when it fails.
void PrintReport(const std::string& text) {
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() && !gStdoutError) gStdoutError = errno;
}

using corvane::tools::RunSession;

// Checks every file a command will write, against every file it reads, before any work is done; false, with
// each reason on stderr, when one of them must not be written.
bool CheckOutputs(const std::vector<corvane::tools::CommandInput>& inputs, const std::vector<std::string>& outputs) {
    bool fine = true;
    for (const std::string& out : outputs) {
        if (out.empty()) continue;
        if (const std::string problem = corvane::tools::CheckOutputFile(out, inputs); !problem.empty()) {
            Complain(problem);
            fine = false;
        }
    }
    return fine;
}

int Describe(const std::string& pluginDir) {
    RunSession session(pluginDir);
    if (!session.PlugInsLoaded()) {
        Complain(session.Error());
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
        Complain(session.Error());
        return nullptr;
    }
    if (!session.PlugInsLoaded()) Complain("warning: running without the plug-ins: " + session.Error());
    std::string error;
    IDataBase* db = corvane::tools::LoadDocument(doc, &error);
    if (!db) Complain(error);
    return db;
}

// A page number: a whole number from 1 on, however long, without its leading zeros; none for anything else.
std::optional<std::string> ParsePageNumber(const std::string& text) {
    const size_t first = text.find_first_not_of('0');
    if (first == std::string::npos || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    return text.substr(first);
}

// The 0-based index of the page numbered `number` (from ParsePageNumber); none when it is past every page a
// document can have.
std::optional<int32> PageIndex(const std::string& number) {
    if (number.size() > 10) return std::nullopt;
    const long long n = std::stoll(number);
    if (n > std::numeric_limits<int32>::max()) return std::nullopt;
    return int32(n - 1);
}

// Switches the document's highlights for this run; a warning when it has no fitting preferences.
void SwitchHighlights(IDataBase* db, const corvane::tools::HighlightSwitches& switches) {
    if (!corvane::tools::ApplyHighlightSwitches(db, switches))
        Complain("warning: the document has no fitting preferences to highlight with");
}

int Render(const std::string& pluginDir, const std::vector<std::string>& args) {
    std::string doc, out;
    std::optional<std::string> page;
    std::optional<corvane::tools::HighlightSwitches> highlight;
    corvane::tools::GivenOptions given({"-o", "--output", "--page", "--highlight"});
    const std::string problem = given.Walk(
        args,
        [&](const std::string& a) -> std::string {
            if (!doc.empty()) return "render takes one document";
            doc = a;
            return {};
        },
        [&](const std::string& a, bool hasValue, const std::string& instead, size_t& i) -> std::string {
            if (a == "--highlight") {
                std::string bad = "--highlight needs a list" + instead;
                if (!hasValue || !(highlight = corvane::tools::ParseHighlightSwitches(args[++i], &bad))) return bad;
            } else if (a == "-o" || a == "--output") {
                if (!hasValue) return "-o needs a file name" + instead;
                if (args[i + 1].empty()) return EmptyFileName(a);
                out = args[++i];
            } else if (a == "--page") {
                if (!hasValue) return "--page needs a page number" + instead;
                page = ParsePageNumber(args[++i]);
                if (!page) return "--page needs a page number from 1 on, not '" + args[i] + "'";
            } else {
                return "render does not know the option " + a;
            }
            return {};
        });
    if (!problem.empty()) return Usage(problem);
    if (doc.empty()) return Usage("render needs a document");
    if (out.empty()) return Usage("render needs an output file: -o OUT.pdf or -o OUT.png");
    if (!host::draw::CairoOutput::FormatOf(out)) return Usage("the output must end in .pdf or .png: " + out);
    if (!CheckOutputs({{doc}}, {out})) return kBadInput;

    RunSession session(pluginDir);
    IDataBase* db = OpenForCommand(session, doc);
    if (!db) return kBadInput;
    const std::optional<int32> index = page ? PageIndex(*page) : std::optional<int32>(-1);
    if (!index) {
        const size_t pages = host::draw::CollectPages(db).size();
        Complain(doc + ": there is no page " + *page + " (the document has " + std::to_string(pages) +
                 (pages == 1 ? " page)" : " pages)"));
        return kBadInput;
    }
    if (highlight) SwitchHighlights(db, *highlight);
    std::string error;
    if (!host::draw::RenderDocument(db, out, *index, &error)) {
        Complain(doc + ": " + error);
        return kBadInput;
    }
    return kOk;
}

int Info(const std::string& pluginDir, const std::vector<std::string>& args) {
    std::string doc;
    const std::string problem = corvane::tools::GivenOptions().Walk(
        args,
        [&](const std::string& a) -> std::string {
            if (!doc.empty()) return "info takes one document";
            doc = a;
            return {};
        },
        [](const std::string& a, bool, const std::string&, size_t&) { return "info does not know the option " + a; });
    if (!problem.empty()) return Usage(problem);
    if (doc.empty()) return Usage("info needs a document");
    RunSession session(pluginDir);
    IDataBase* db = OpenForCommand(session, doc);
    if (!db) return kBadInput;
    PrintReport(corvane::tools::DescribeDocument(db));
    return kOk;
}

// The options of check and fix.
struct JobOptions {
    std::string doc;
    std::string style = "[Default]";
    corvane::tools::CheckScope scope = corvane::tools::CheckScope::kDocument;
    std::string out, pdf;
    std::optional<corvane::tools::HighlightSwitches> highlight;
};

// Reads the options of check (`fix` false) or fix; empty, or what is wrong with them.
std::string ParseJob(const char* command, bool fix, const std::vector<std::string>& args, JobOptions* o) {
    corvane::tools::GivenOptions given(fix ? std::set<std::string>{"--style", "-o", "--output", "--pdf", "--highlight"}
                                           : std::set<std::string>{"--style", "--scope"});
    const std::string problem = given.Walk(
        args,
        [&](const std::string& a) -> std::string {
            if (!o->doc.empty()) return std::string(command) + " takes one document";
            o->doc = a;
            return {};
        },
        [&](const std::string& a, bool hasValue, const std::string& instead, size_t& i) -> std::string {
            if (a == "--style") {
                if (!hasValue) return "--style needs a style name" + instead;
                o->style = args[++i];
            } else if (a == "--scope" && !fix) {
                if (!hasValue) return "--scope needs story or document" + instead;
                const std::string& scope = args[++i];
                if (scope != "story" && scope != "document") return "--scope is story or document, not '" + scope + "'";
                o->scope =
                    scope == "story" ? corvane::tools::CheckScope::kStory : corvane::tools::CheckScope::kDocument;
            } else if ((a == "-o" || a == "--output") && fix) {
                if (!hasValue) return "-o needs a file name" + instead;
                if (args[i + 1].empty()) return EmptyFileName(a);
                o->out = args[++i];
            } else if (a == "--pdf" && fix) {
                if (!hasValue) return "--pdf needs a file name" + instead;
                if (args[i + 1].empty()) return EmptyFileName(a);
                o->pdf = args[++i];
            } else if (a == "--highlight" && fix) {
                std::string bad = "--highlight needs a list" + instead;
                if (!hasValue || !(o->highlight = corvane::tools::ParseHighlightSwitches(args[++i], &bad))) return bad;
            } else {
                return std::string(command) + " does not know the option " + a;
            }
            return {};
        });
    if (!problem.empty()) return problem;
    if (o->doc.empty()) return std::string(command) + " needs a document";
    if (fix && o->out.empty()) return "fix needs an output file: -o OUT.cvd";
    if (fix && !corvane::tools::HasExtension(o->out, kSavedDocumentExtension))
        return "the fixed document is saved as a document (.cvd): -o needs a file ending in .cvd, not " + o->out;
    if (o->highlight && o->pdf.empty()) return "--highlight is for the rendering: give --pdf FILE";
    if (!o->pdf.empty() && host::draw::CairoOutput::FormatOf(o->pdf) != host::draw::CairoOutput::Format::kPDF)
        return "--pdf needs a file ending in .pdf: " + o->pdf;
    return {};
}

// A long run's progress on a terminal, rewritten in place; nothing when stderr is not a terminal.
corvane::tools::Progress TerminalProgress(const char* what) {
    if (!isatty(fileno(stderr))) return nullptr;
    return [what](int32 done, int32 total) {
        std::fprintf(stderr, "\r%s: %d of %d stories", what, int(done), int(total));
        if (done >= total) std::fputc('\n', stderr);
        std::fflush(stderr);
    };
}

// Opens the document and finds its style; nil, with the reason on stderr, when either fails.
IVessaStyle* OpenJob(const RunSession& session, const JobOptions& o, IDataBase** db) {
    *db = OpenForCommand(session, o.doc);
    if (!*db) return nullptr;
    std::string error;
    IVessaStyle* style = corvane::tools::QueryDocumentStyle(*db, o.style, &error);
    if (!style) Complain(o.doc + ": " + error);
    return style;
}

void PrintFindings(const char* heading, const std::vector<corvane::tools::Finding>& findings) {
    if (findings.empty()) return;
    std::printf("%s\n", heading);
    for (const auto& f : findings) std::printf("  %s\n", corvane::tools::DescribeFinding(f).c_str());
}

int Check(const std::string& pluginDir, const std::vector<std::string>& args) {
    JobOptions o;
    if (std::string problem = ParseJob("check", false, args, &o); !problem.empty()) return Usage(problem);
    RunSession session(pluginDir);
    IDataBase* db = nullptr;
    InterfacePtr<IVessaStyle> style(OpenJob(session, o, &db));
    if (!style) return kBadInput;
    std::vector<corvane::tools::Finding> found;
    std::string error;
    if (!corvane::tools::CheckDocument(db, style, o.scope, TerminalProgress("checking"), &found, &error)) {
        Complain(o.doc + ": " + error);
        return kBadInput;
    }
    for (const auto& f : found) std::printf("%s\n", corvane::tools::DescribeFinding(f).c_str());
    std::printf("%zu violation%s of \"%s\" in %s\n", found.size(), found.size() == 1 ? "" : "s",
                corvane::tools::ShownStyleName(style).c_str(), o.doc.c_str());
    return found.empty() ? kOk : kViolationsFound;
}

// The files the command has written, in order: a failure to write the report must not let the user believe the
// old files are still there.
std::vector<std::string> gWrittenFiles;

// Saves the changed document to `out`: "saved OUT" on stdout, or false with the reason on stderr.
bool SaveDocument(IDataBase* db, const std::string& out) {
    InterfacePtr<IApplication> app(GetExecutionContextSession() ? GetExecutionContextSession()->QueryApplication()
                                                                : nullptr);
    InterfacePtr<IDocument> document(db, db->GetRootUID(), UseDefaultIID());
    std::string reason;
    const ErrorCode saved = app && document ? app->SaveDocumentAs(document, out, &reason) : ErrorCode(kFailure);
    if (saved == kSuccess) {
        gWrittenFiles.push_back(out);
        std::printf("saved %s\n", out.c_str());
        return true;
    }
    // The system's reason names the file ("cannot write OUT: No space left on device").
    if (reason.empty())
        Complain("cannot save " + out + ": " + ErrorUtils::PMGetErrorString(saved).GetString());
    else
        Complain(reason);
    return false;
}

// Renders the changed document to `pdf` (nothing when empty), with the highlights switched for this rendering
// only: "rendered PDF" on stdout, or false with the reason on stderr.
bool RenderChanged(IDataBase* db, const std::string& pdf,
                   const std::optional<corvane::tools::HighlightSwitches>& highlight) {
    if (pdf.empty()) return true;
    if (highlight) SwitchHighlights(db, *highlight);
    std::string error;
    if (!host::draw::RenderDocument(db, pdf, -1, &error)) {
        // A failed write's reason names the file already ("cannot write OUT.pdf: No space left on device").
        Complain(error.find(pdf) != std::string::npos ? error : pdf + ": " + error);
        return false;
    }
    gWrittenFiles.push_back(pdf);
    std::printf("rendered %s\n", pdf.c_str());
    return true;
}

int Fix(const std::string& pluginDir, const std::vector<std::string>& args) {
    JobOptions o;
    if (std::string problem = ParseJob("fix", true, args, &o); !problem.empty()) return Usage(problem);
    if (!CheckOutputs({{o.doc}}, {o.out, o.pdf})) return kBadInput;
    RunSession session(pluginDir);
    IDataBase* db = nullptr;
    InterfacePtr<IVessaStyle> style(OpenJob(session, o, &db));
    if (!style) return kBadInput;
    corvane::tools::FixOutcome outcome;
    std::string error;
    if (!corvane::tools::FixDocument(db, style, TerminalProgress("fixing"), &outcome, &error)) {
        Complain(o.doc + ": " + error);
        return kBadInput;
    }
    std::printf("%s with \"%s\": %s\n", o.doc.c_str(), corvane::tools::ShownStyleName(style).c_str(),
                corvane::tools::SummarizeFix(outcome).c_str());
    PrintFindings("fixed:", outcome.fixed);
    PrintFindings("could not fix:", outcome.failed);
    PrintFindings("left:", outcome.left);
    // A rendering that fails does not take back the saved document; a document that could not be saved is not
    // rendered either: the rendering would show changes that no file holds.
    if (!SaveDocument(db, o.out)) {
        if (!o.pdf.empty()) Complain(o.pdf + " not written: the document was not saved");
        return kBadInput;
    }
    return RenderChanged(db, o.pdf, o.highlight) ? kOk : kBadInput;
}

int RemoveChanges(const std::string& pluginDir, const std::vector<std::string>& args) {
    std::string doc, out;
    corvane::tools::RemovedChanges which = corvane::tools::RemovedChanges::kAll;
    corvane::tools::GivenOptions given({"-o", "--output", "--changes"});
    const std::string problem = given.Walk(
        args,
        [&](const std::string& a) -> std::string {
            if (!doc.empty()) return "remove-changes takes one document";
            doc = a;
            return {};
        },
        [&](const std::string& a, bool hasValue, const std::string& instead, size_t& i) -> std::string {
            if (a == "-o" || a == "--output") {
                if (!hasValue) return "-o needs a file name" + instead;
                if (args[i + 1].empty()) return EmptyFileName(a);
                out = args[++i];
            } else if (a == "--changes") {
                if (!hasValue) return "--changes is all, fixes or copyfit" + instead;
                if (!corvane::tools::ParseRemovedChanges(args[++i], &which))
                    return "--changes is all, fixes or copyfit, not '" + args[i] + "'";
            } else {
                return "remove-changes does not know the option " + a;
            }
            return {};
        });
    if (!problem.empty()) return Usage(problem);
    if (doc.empty()) return Usage("remove-changes needs a document");
    if (out.empty()) return Usage("remove-changes needs an output file: -o OUT.cvd");
    if (!corvane::tools::HasExtension(out, kSavedDocumentExtension))
        return Usage("the document is saved as a document (.cvd): -o needs a file ending in .cvd, not " + out);
    if (!CheckOutputs({{doc}}, {out})) return kBadInput;
    RunSession session(pluginDir);
    IDataBase* db = OpenForCommand(session, doc);
    if (!db) return kBadInput;
    std::string error;
    if (!corvane::tools::RemoveDocumentChanges(db, which, &error)) {
        Complain(doc + ": " + error);
        return kBadInput;
    }
    std::printf("%s: removed %s\n", doc.c_str(), corvane::tools::DescribeRemovedChanges(which));
    return SaveDocument(db, out) ? kOk : kBadInput;
}

// The options of script.
struct ScriptOptions {
    std::string file;
    std::optional<std::string> out;
    std::vector<std::string> docs;
    ScriptVersion version = kNewestScriptVersion;
};

std::string ParseScript(const std::vector<std::string>& args, ScriptOptions* o) {
    corvane::tools::GivenOptions given({"-o", "--output", "--scripting-version"});
    const std::string problem = given.Walk(
        args,
        [&](const std::string& a) -> std::string {
            if (o->file.empty())
                o->file = a;
            else
                o->docs.push_back(a);
            return {};
        },
        [&](const std::string& a, bool hasValue, const std::string& instead, size_t& i) -> std::string {
            if (a == "-o" || a == "--output") {
                if (!hasValue) return "-o needs a file name" + instead;
                if (args[i + 1].empty()) return EmptyFileName(a);
                o->out = args[++i];
            } else if (a == "--scripting-version") {
                if (!hasValue) return "--scripting-version needs a version" + instead;
                const std::string& v = args[++i];
                const auto known = std::find_if(std::begin(kScriptVersions), std::end(kScriptVersions),
                                                [&](ScriptVersion k) { return ScriptVersionText(k) == v; });
                if (known == std::end(kScriptVersions)) return "--scripting-version is 5.0 or 6.0, not '" + v + "'";
                o->version = *known;
            } else {
                return "script does not know the option " + a;
            }
            return {};
        });
    if (!problem.empty()) return problem;
    if (o->file.empty()) return "script needs a JavaScript file";
    if (o->out && o->docs.empty()) return "-o saves the first document: give one";
    if (o->out && !corvane::tools::HasExtension(*o->out, kSavedDocumentExtension))
        return "the document is saved as a document (.cvd): -o needs a file ending in .cvd, not " + *o->out;
    return {};
}

int Script(const std::string& pluginDir, const std::vector<std::string>& args) {
    ScriptOptions o;
    if (std::string problem = ParseScript(args, &o); !problem.empty()) return Usage(problem);
    if (o.out) {
        // -o replaces none of the files the command reads: not one of the documents, nor the script itself.
        std::vector<corvane::tools::CommandInput> inputs = {{o.file, "the script"}};
        for (const std::string& doc : o.docs) inputs.push_back({doc});
        if (!CheckOutputs(inputs, {*o.out})) return kBadInput;
    }
    std::string source, error;
    // A script is text: a few megabytes at most.
    constexpr size_t kLargestScript = 16u << 20;
    if (std::error_code ignored; std::filesystem::is_directory(o.file, ignored)) {
        Complain(o.file + ": is a folder, not a script");
        return kBadInput;
    }
    if (host::base::ReadInputFile(o.file, kLargestScript, &source, &error) != host::base::InputFileResult::kRead) {
        Complain(error);
        return kBadInput;
    }
    RunSession session(pluginDir);
    std::vector<IDataBase*> dbs;
    if (o.docs.empty() && !session.Started()) {
        Complain(session.Error());
        return kBadInput;
    }
    for (const std::string& doc : o.docs) {
        IDataBase* db = OpenForCommand(session, doc);
        if (!db) return kBadInput;
        dbs.push_back(db);
    }
    // What the script prints goes out as every report does, so that a failed write is told with its reason.
    const host::script::JavaScriptOutcome run = host::script::RunJavaScript(
        source, o.file, o.version, [](const std::string& line) { PrintReport(line + "\n"); });
    std::fflush(stdout);
    if (!run.succeeded) {
        std::fwrite(run.error.data(), 1, run.error.size(), stderr);  // whole, U+0000 included
        std::fputc('\n', stderr);
        return kScriptFailed;
    }
    if (o.out && !SaveDocument(dbs.front(), *o.out)) return kBadInput;
    return kOk;
}

// `code` once what the command printed has reached standard output: a report that could not be written whole (a
// full disk, a file-size limit, a reader gone) is a failure, not the success or the finding the command meant to
// say, though the files it wrote stay written.
int AfterOutput(int code) {
    const bool flushed = std::fflush(stdout) == 0;
    const int error = flushed ? gStdoutError : errno;
    if (flushed && !std::ferror(stdout)) return code;
    std::string message = "cannot write the standard output";
    if (error) message += std::string(": ") + std::strerror(error);
    for (size_t i = 0; i < gWrittenFiles.size(); ++i)
        message += (i == 0 ? "; " : i + 1 < gWrittenFiles.size() ? ", " : " and ") + gWrittenFiles[i];
    if (!gWrittenFiles.empty()) message += gWrittenFiles.size() == 1 ? " was saved" : " were saved";
    std::fprintf(stderr, "corvane-host: %s\n", message.c_str());
    return code == kOk || code == kViolationsFound ? kBadInput : code;
}

int RunNamedCommand(const std::string& command, const std::string& pluginDir, std::vector<std::string>& args);

// A font the document names that the system does not have is set in another: every finding, repair and page of the
// run was made with that one, which the user is told.
void WarnOfStandInFonts() {
    for (const host::font::FaceRegistry::StandIn& font : host::font::FaceRegistry::Instance().StandIns())
        Complain("warning: the font \"" + font.asked + "\" is not on this system: the text was set in \"" +
                 font.used->Family() + " " + font.used->Style() + "\" instead");
}

int RunCommand(int argc, char** argv) {
    std::string pluginDir = CORVANE_PLUGIN_DIR;
    std::vector<std::string> args;
    corvane::tools::GivenOptions given;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) {
            // The options end here: the command sees the "--" and the documents after it as they were given.
            args.insert(args.end(), argv + i, argv + argc);
            break;
        }
        if (std::strcmp(argv[i], "--plugins") == 0) {
            if (std::string twice = given.Note(argv[i]); !twice.empty()) return Usage(twice);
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
    const int status = RunNamedCommand(command, pluginDir, args);
    WarnOfStandInFonts();
    return status;
}

// Runs the command named `command` with its arguments.
int RunNamedCommand(const std::string& command, const std::string& pluginDir, std::vector<std::string>& args) {
    if (command == "render") return Render(pluginDir, args);
    if (command == "info") return Info(pluginDir, args);
    if (command == "check") return Check(pluginDir, args);
    if (command == "fix") return Fix(pluginDir, args);
    if (command == "remove-changes") return RemoveChanges(pluginDir, args);
    if (command == "script") return Script(pluginDir, args);
    if (command == "gui") {
        host::qtui::GuiRun run;
        if (std::string problem = corvane::tools::ParseGui(args, &run); !problem.empty()) return Usage(problem);
        if (!CheckOutputs({{run.document}}, {run.snapshot})) return kBadInput;
        return corvane::tools::RunGui(pluginDir, std::move(run));
    }
    return Usage("unknown command '" + command + "'");
}

// Standard input, output and error left closed by the caller are held open on the null device (output and error
// read-only, so that writing them still fails and is reported): otherwise the next file the program opens would
// take their number, and a report or message written to it would land in a document being saved.
void HoldStandardStreamsOpen() {
    for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        const int opened = open("/dev/null", O_RDONLY);
        if (opened >= 0 && opened != fd) {
            (void)dup2(opened, fd);
            (void)close(opened);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    HoldStandardStreamsOpen();
    // A write past the file-size limit (ulimit -f) then fails as one to a full disk does, and is reported, rather
    // than ending the program by a signal half way through writing a file or its report.
    std::signal(SIGXFSZ, SIG_IGN);
    // A reader of the report that is gone (a pager quit early, `| head`) fails the writes to standard output as a
    // closed one does, instead of ending the program before it has saved what it was asked to.
    std::signal(SIGPIPE, SIG_IGN);
    return AfterOutput(RunCommand(argc, argv));
}

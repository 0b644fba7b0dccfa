/*
 * Turns the gui command's arguments into a GuiRun and runs it. ParseGui walks the arguments with
 * GivenOptions and reads IDs and numbers with ParseNumber, then checks which options need which
 * others. RunGui starts a session that ends in full and gives the window two callbacks, one that
 * opens a document and one that describes the rules of its current style, both working on the last
 * document opened.
 */
#include "GuiCommand.h"

#include "DocumentReport.h"
#include "FittingJob.h"
#include "GivenOptions.h"
#include "OutputFiles.h"
#include "RunSession.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace corvane::tools {

namespace {

// A widget ID: 0x... or decimal, above 0 and within 32 bits.
// A number written in decimal or, with 0x, in hexadecimal; `zero` says whether 0 is one.
bool ParseNumber(const std::string& text, uint32* number, bool zero) {
    // A leading '-' is refused here because strtoull would accept it and negate the value.
    if (text.empty() || text[0] == '-') return false;
    char* end = nullptr;
    errno = 0;
    const unsigned long long value = std::strtoull(text.c_str(), &end, 0);
    // *end catches trailing text ("12x"), errno an overflow of unsigned long long, and the last
    // test anything past 32 bits: "0x1F" gives 31, while "0x100000000" is refused.
    if (*end || errno != 0 || (value == 0 && !zero) || value > 0xFFFFFFFFull) return false;
    *number = uint32(value);
    return true;
}

bool ParseWidgetID(const std::string& text, uint32* id) { return ParseNumber(text, id, false); }

}  // namespace

std::string ParseGui(const std::vector<std::string>& args, host::qtui::GuiRun* run) {
    // These are the names HasValue refuses as a value, so "--panel --click" reports the missing ID
    // instead of taking "--click" as the ID.
    GivenOptions given({"--snapshot", "--panel", "--dialog", "--click", "--item", "--detail-level"});
    const std::string problem = given.Walk(
        args,
        [&](const std::string& a) -> std::string {
            if (!run->document.empty()) return "gui takes one document";
            run->document = a;
            return {};
        },
        [&](const std::string& a, bool hasValue, const std::string& instead, size_t& i) -> std::string {
            if (a == "--snapshot") {
                if (!hasValue) return "--snapshot needs a file name" + instead;
                if (args[i + 1].empty()) return "--snapshot is given an empty file name";
                run->snapshot = args[++i];
                // The snapshot is drawn as a PNG, so it is written only under a PNG's name.
                if (!HasExtension(run->snapshot, ".png"))
                    return "--snapshot draws a PNG: the file must end in .png, not " + run->snapshot;
            } else if (a == "--panel" || a == "--dialog") {
                uint32 id = 0;
                // The fitting panel, and the edit-style dialog: an ID that each opens with.
                if (!hasValue || !ParseWidgetID(args[++i], &id))
                    return a + " needs a widget ID, such as " + (a == "--panel" ? "0x10BA00" : "0x10BA45") + instead;
                (a == "--panel" ? run->panel : run->dialog) = id;
            } else if (a == "--click") {
                uint32 id = 0;
                if (!hasValue || !ParseWidgetID(args[++i], &id))
                    return "--click needs a widget ID, such as 0x10BA2D" + instead;
                run->clicks.push_back(id);
            } else if (a == "--item") {
                uint32 item = 0;
                if (!hasValue) return "--item needs a rule number, such as 2" + instead;
                // The upper bound keeps the number within int32, where run->item is stored; 0 is
                // refused, so a 0 item later means --item was not given.
                if (!ParseNumber(args[++i], &item, false) || item > 0x7FFFFFFF)
                    return "--item needs a rule number from 1 on, not '" + args[i] + "'";
                run->item = int32(item);
            } else if (a == "--detail-level") {
                uint32 level = 0;
                if (!hasValue || !ParseNumber(args[++i], &level, false) || level > 2)
                    return "--detail-level takes a level of the panel: 1 or 2" + instead;
                run->detailLevel = int16(level);
            } else {
                return "gui does not know the option " + a;
            }
            return {};
        },
        {"--click"});  // the one option given as often as there are widgets to click
    if (!problem.empty()) return problem;
    // The parsers refuse 0, so a zero panel, dialog, item or detail level in these checks means
    // the option was not given.
    if (run->panel && run->dialog) return "give --panel or --dialog, not both";
    if ((run->panel || run->dialog) && run->snapshot.empty()) return "--panel and --dialog are for --snapshot";
    if (run->item && !run->dialog) return "--item is for --dialog";
    // --detail-level and --click both need --panel; the message names whichever of the two were
    // given.
    if ((run->detailLevel || !run->clicks.empty()) && !run->panel) {
        if (!run->detailLevel) return "--click is for --panel";
        return run->clicks.empty() ? "--detail-level is for --panel" : "--detail-level and --click are for --panel";
    }
    if (!run->snapshot.empty() && run->document.empty()) return "--snapshot needs a document to draw";
    return {};
}

int RunGui(const std::string& pluginDir, host::qtui::GuiRun run) {
    // kInFull ends the session in full when `session` goes out of scope, after the window has
    // returned.
    RunSession session(pluginDir, SessionEnd::kInFull);
    if (!session.Started()) {
        std::fprintf(stderr, "corvane-host: %s\n", session.Error().c_str());
        return 1;
    }
    if (!session.PlugInsLoaded())
        std::fprintf(stderr, "corvane-host: warning: running without the plug-ins: %s\n", session.Error().c_str());
    IDataBase* opened = nullptr;
    // Both callbacks capture `opened` by reference, so they are valid only while this call runs,
    // and describeItems describes the document the last open call returned.
    run.open = [&opened](const std::string& path, std::string* error) { return opened = LoadDocument(path, error); };
    run.describeItems = [&opened] { return DescribeCurrentStyleRules(opened); };
    std::string error;
    const int code = host::qtui::RunGui(run, &error);
    if (code != 0) std::fprintf(stderr, "corvane-host: %s\n", error.c_str());
    return code;
}

}  // namespace corvane::tools

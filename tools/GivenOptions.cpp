/*
 * Checks a command's arguments in one pass: Walk hands each one to the command's document or
 * option handler, after EndsOptions has taken the first "--" and Note has refused a repeated
 * option, while HasValue and Instead tell the option handler whether its value follows. fGiven and
 * fEnded last across calls, so one object reads one argument list.
 */
#include "GivenOptions.h"

namespace corvane::tools {

std::string GivenOptions::Note(const std::string& option) {
    // "--output" is filed under "-o" so that both names share one entry, whose value keeps the
    // name first used: "--output" and then "-o" gives "--output and -o are one option: give it
    // once".
    const std::string name = option == "--output" ? "-o" : option;
    const auto [first, isNew] = fGiven.emplace(name, option);
    if (isNew) return {};
    // Given once under each of its names, the option is still given twice: say that the two names are one.
    if (first->second != option) return first->second + " and " + option + " are one option: give it once";
    return option + " is given more than once: give it once";
}

bool GivenOptions::EndsOptions(const std::string& arg) {
    // Only the first "--" ends the options; a later one is passed to the document handler as a
    // name.
    if (fEnded || arg != "--") return false;
    fEnded = true;
    return true;
}

bool GivenOptions::HasValue(const std::vector<std::string>& args, size_t i) const {
    return i + 1 < args.size() && fNames.count(args[i + 1]) == 0;
}

std::string GivenOptions::Instead(const std::vector<std::string>& args, size_t i) const {
    return HasValue(args, i) || i + 1 >= args.size() ? std::string() : ", not the option " + args[i + 1];
}

std::string GivenOptions::Walk(const std::vector<std::string>& args, const DocumentArgument& document,
                               const OptionArgument& option, const std::set<std::string>& repeatable) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (EndsOptions(arg)) continue;
        std::string problem;
        if (arg.empty())
            problem = "an empty argument names no file: give the file's name";
        else if (!IsOption(arg))
            problem = document(arg);
        else if (problem = repeatable.count(arg) ? std::string() : Note(arg); problem.empty())
            problem = option(arg, HasValue(args, i), Instead(args, i), i);
        if (!problem.empty()) return problem;
    }
    return {};
}

}  // namespace corvane::tools

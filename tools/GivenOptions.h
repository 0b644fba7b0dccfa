// The options given to one command of the host program. Each option is given once: a second value would
// either be dropped or replace the first without a word, so a repeated option is wrong usage. Every option
// takes a value; one of the command's own option names where a value belongs means the value was left out,
// which is said rather than the name taken as the value. "--" ends the options: every argument after it is a
// document or a script, even one whose name starts with "-".
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace corvane::tools {

class GivenOptions {
public:
    // `names`: the command's options, under each of their names.
    explicit GivenOptions(std::set<std::string> names = {}) : fNames(std::move(names)) {}

    // Notes `option` (an argument that starts with "-"); empty the first time it is given under any of its
    // names (-o and --output are one option), otherwise what is wrong.
    std::string Note(const std::string& option);

    // Reads `arg`, the next argument: true for the "--" that ends the options, which the command passes over.
    bool EndsOptions(const std::string& arg);
    // Whether `arg` is an option: it starts with "-" and comes before "--".
    bool IsOption(const std::string& arg) const { return !fEnded && !arg.empty() && arg[0] == '-'; }

    // Whether the option args[i] has its value after it: an argument that is not one of the command's options.
    bool HasValue(const std::vector<std::string>& args, size_t i) const;
    // What stands where the value of args[i] belongs, for the message saying it is missing: ", not the option
    // NAME", or empty at the end of the arguments.
    std::string Instead(const std::vector<std::string>& args, size_t i) const;

    // What a command does with an argument that is no option (or any after "--"): what is wrong, or empty.
    using DocumentArgument = std::function<std::string(const std::string& arg)>;
    // What it does with an option `name`: `hasValue` whether its value follows (args[i + 1]; the handler takes it by
    // advancing `i`), `instead` what stands in its place for the message that it is missing (see Instead). What is
    // wrong, or empty.
    using OptionArgument =
        std::function<std::string(const std::string& name, bool hasValue, const std::string& instead, size_t& i)>;
    // Reads the arguments one by one: "--" ends the options, and an option given a second time (one of `repeatable`
    // apart) is wrong, as is an empty argument where a document or a script belongs. The first thing wrong, or
    // empty.
    std::string Walk(const std::vector<std::string>& args, const DocumentArgument& document,
                     const OptionArgument& option, const std::set<std::string>& repeatable = {});

private:
    std::set<std::string> fNames;
    std::map<std::string, std::string> fGiven;  // each option given, under the name it was first given by
    bool fEnded = false;
};

}  // namespace corvane::tools

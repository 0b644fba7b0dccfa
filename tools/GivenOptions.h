// The options given to one command of the host program. Each option is given once: a second value would
// either be dropped or replace the first without a word, so a repeated option is wrong usage.
#pragma once

#include <set>
#include <string>

namespace corvane::tools {

class GivenOptions {
public:
    // Notes `option` (an argument that starts with "-"); empty the first time it is given under any of its
    // names (-o and --output are one option), otherwise what is wrong.
    std::string Note(const std::string& option);

private:
    std::set<std::string> fGiven;
};

}  // namespace corvane::tools

#include "GivenOptions.h"

namespace corvane::tools {

std::string GivenOptions::Note(const std::string& option) {
    const std::string name = option == "--output" ? "-o" : option;
    if (fGiven.insert(name).second) return {};
    return option + " is given more than once: give it once";
}

}  // namespace corvane::tools

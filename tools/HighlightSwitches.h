// The highlights a render shows: the document's own preferences, or, for one render, the ones a
// `--highlight` option names (changes: tightened and loosened text; rivers: whitespace rivers; keeps:
// keep-option overrides; all; none).
#pragma once

#include <optional>
#include <string>

class IDataBase;

namespace corvane::tools {

struct HighlightSwitches {
    bool changes = false;
    bool rivers = false;
    bool keeps = false;
};

// The switches of a comma-separated list; none, with `error` saying why, for an unknown name, an empty item, an
// empty list or "none" beside a highlight.
std::optional<HighlightSwitches> ParseHighlightSwitches(const std::string& list, std::string* error);

// Switches the document's highlights as given, in its preferences as they are in memory (what is saved is not
// changed unless the document is saved afterwards). False when the document has no fitting preferences.
bool ApplyHighlightSwitches(IDataBase* db, const HighlightSwitches& switches);

}  // namespace corvane::tools

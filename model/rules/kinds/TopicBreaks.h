// Entries of a generated list (a table of contents, an index) that a column break cuts off from their topic:
// a widowed topic, an entry carried alone to the top of a column, and an orphaned topic, an entry left
// alone at the bottom of one. Entries have levels; an option can excuse entries that are long enough.
#pragma once

#include "text/TextRange.h"

#include <functional>

namespace corvane::model {

class RuleOptions;

// Which neighbours make a topic: 0 any paragraph level (the entry starts or ends a group of deeper
// entries), 1 the same paragraph level (the entry is the last or first of a run of its own level).
enum class ParagraphLevel { kAny = 0, kSame = 1, kNone = 2 };

// The level of the paragraph that starts at an index; below 0 for a paragraph that is no entry, or none.
using EntryLevel = std::function<double(TextIndex paragraphStart)>;

// One topic test's finding.
struct Topic {
    bool found = false;
    ParagraphLevel kind = ParagraphLevel::kNone;
    double lines = 0;  // the entry's composed lines
};

// The entry of the range starts a column apart from the entry before it.
Topic FindWidowTopic(const Host::TextRange& entry, const EntryLevel& levelOf);
// The entry of the range ends a column apart from the entry after it.
Topic FindOrphanTopic(const Host::TextRange& entry, const EntryLevel& levelOf);

// The topic decision: a widowed topic (`widow` true) or an orphaned one (`widow` false) that the rule's
// options do not excuse. An excused widowed topic ends the decision with no violation.
bool FindUnexcusedTopic(const Host::TextRange& entry, const EntryLevel& levelOf, const RuleOptions& options,
                        bool& widow);

}  // namespace corvane::model

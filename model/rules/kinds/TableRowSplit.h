// Whether a table that a paragraph anchors is split over frames so that one of its parts holds a single row.
#pragma once

#include "model/rules/kinds/RuleText.h"
#include "text/TextRange.h"

namespace corvane::model {

// True when the table anchored at the range's start is composed in two or more parts and one of them holds
// a single row. The parts are taken in the order the table flows, one per column it occupies; the first
// part of one row decides: `widow` becomes true for a lone row carried over into a later part (a widowed
// row), false for one left alone at the end of the first (an orphaned row). False for a paragraph that
// anchors no table.
bool FindLoneTableRow(const Host::TextRange& range, bool& widow);

// The texts of a lone row (widowed or orphaned); no keys when the table holds none.
RuleVerdict LoneTableRowVerdict(const Host::TextRange& range);

}  // namespace corvane::model

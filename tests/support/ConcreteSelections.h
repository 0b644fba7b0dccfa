// The concrete selection objects (of text, page items and table cells) this test program has made and those
// still alive, counted by an add-in on each concrete selection class: a selection that makes objects when it
// should not, or keeps them past their document, shows in the counts without a leak checker.
#pragma once

#include "base/CoreTypes.h"

struct ConcreteSelectionCount {
    int32 made = 0, alive = 0;
};

const ConcreteSelectionCount& ConcreteSelections();

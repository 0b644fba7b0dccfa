// Index entries, recognised by their paragraph styles: the styles that the workspace's index options name
// for the section headings and for topic levels 1 to 4.
#pragma once

#include "text/TextRange.h"

class ITextModel;

namespace corvane::model {

// The index level of the paragraph holding `index`: 0 for a section heading, 1 to 4 for a topic level, -1
// for any other paragraph or when the index options or the style cannot be had.
int32 IndexEntryLevel(const ITextModel* model, TextIndex index);

}  // namespace corvane::model

// The numbers of a story's footnotes (layout-internal): the n-th footnote reference of the primary text, in
// text order, is number n. The composer sets reference marks and footnote numbers as wide as their figures, so
// a change that adds or removes references can widen or narrow the marks after it.
#pragma once

#include "text/ITextModel.h"

#include <vector>

namespace host::layout {

class FootnoteNumbers {
public:
    void SetModel(ITextModel* model) {
        fModel = model;
        Clear();
    }
    void Clear() {
        fBuilt = false;
        fPositions.clear();
    }
    // The number of the footnote whose reference is the character at `at`; 0 when none is there.
    int32 NumberAt(TextIndex at);
    // After a text change (the stretch from `start` for `length` characters is new, the story grew by `delta`):
    // the text index of the last reference whose number changed (every one from the change on, when references
    // were added or removed), whose line must be set again since a mark is as wide as its figures; -1 when no
    // number changed. Only the changed stretch is read again.
    TextIndex TextChanged(TextIndex start, int32 length, int32 delta);

private:
    void Build();
    // Appends the references in [start, end) of the primary text, in text order.
    void Collect(TextIndex start, TextIndex end, std::vector<TextIndex>* out) const;

    ITextModel* fModel = nullptr;
    bool fBuilt = false;                // numbers are read on first use
    std::vector<TextIndex> fPositions;  // of the references, ascending
};

}  // namespace host::layout

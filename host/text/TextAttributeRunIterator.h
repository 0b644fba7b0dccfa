// Walks the runs of resolved attribute values over a list of text ranges: a new run begins wherever the
// value of any listed class changes (values compared by TextAttr::AreEqual, not by object), and at the start
// of each range. For every run it gives the attribute in effect for each listed class (override -> paragraph
// style chain -> root style -> document defaults, as IComposeScanner resolves it).
//
// The listed classes may come from both strands; the composer walks its whole class list in one pass.
// Cost per run is logarithmic in the number of runs of the story plus the number of classes.
//
//     for (TextAttributeRunIterator it(ranges, classes); it; ++it) {
//         InterfacePtr<ITextAttrRealNumber> size(it->QueryByClassID(kTextAttrPointSizeBoss, IID_ITEXTATTRREALNUMBER));
//         RangeData run = it.GetRunRange();
//     }
//
// The iterator reads the story as it is; do not change the story while walking it.
#pragma once

#include "base/K2Vector.h"
#include "text/AttributeBossList.h"
#include "text/TextRange.h"

#include <memory>

class ITextModel;

class TextAttributeRunIterator {
public:
    // All ranges must lie in one story (the first range's); ranges of another story are skipped. Each range
    // is clipped to the story; empty ranges give no run.
    TextAttributeRunIterator(const K2Vector<Host::TextRange>& ranges, const K2Vector<ClassID>& classes);
    TextAttributeRunIterator(K2Vector<Host::TextRange>::const_iterator rangesBegin,
                             K2Vector<Host::TextRange>::const_iterator rangesEnd,
                             K2Vector<ClassID>::const_iterator classesBegin,
                             K2Vector<ClassID>::const_iterator classesEnd);
    TextAttributeRunIterator(const ITextModel* model, TextIndex start, TextIndex end, const K2Vector<ClassID>& classes);
    ~TextAttributeRunIterator();
    TextAttributeRunIterator(TextAttributeRunIterator&&) noexcept;
    TextAttributeRunIterator& operator=(TextAttributeRunIterator&&) noexcept;

    // True while the iterator stands on a run.
    explicit operator bool() const;
    TextAttributeRunIterator& operator++();

    // The attributes of the current run: one per listed class in the order listed (a class that nothing
    // defines is left out). Empty past the end.
    const AttributeBossList* operator->() const;
    const AttributeBossList& operator*() const;
    // The attribute of the n-th listed class in the current run (no reference added); nil when none.
    const IPMUnknown* GetAttribute(int32 classIndex) const;
    // The attribute of listed class `cls` in the current run (no reference added), as the list above gives it,
    // without making the list; nil when the class is not listed or nothing defines it.
    const IPMUnknown* GetAttributeOf(ClassID cls) const;

    RangeData GetRunRange() const;
    TextIndex GetRunStart() const;
    TextIndex GetRunEnd() const;
    // The story walked, without a reference (nil when the first range has no text model).
    ITextModel* GetModel() const;

private:
    struct Impl;
    std::unique_ptr<Impl> fImpl;
};

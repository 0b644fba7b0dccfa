#include "layout/FootnoteNumbers.h"

#include "text/IStrand.h"
#include "text/TextIDs.h"

#include <algorithm>

namespace host::layout {

namespace {

int32 Figures(int32 n) {
    int32 count = 1;
    while (n >= 10) {
        n /= 10;
        ++count;
    }
    return count;
}

}  // namespace

void FootnoteNumbers::Build() {
    fBuilt = true;
    fPositions.clear();
    if (fModel) Collect(0, fModel->GetPrimaryStoryThreadSpan(), &fPositions);
}

void FootnoteNumbers::Collect(TextIndex start, TextIndex end, std::vector<TextIndex>* out) const {
    if (!fModel) return;
    end = std::min(end, static_cast<TextIndex>(fModel->GetPrimaryStoryThreadSpan()));
    if (start >= end) return;
    InterfacePtr<IOwnedItemStrand> owned(
        static_cast<IOwnedItemStrand*>(fModel->QueryStrand(kOwnedItemStrandBoss, IID_IOWNEDITEMSTRAND)));
    if (!owned) return;
    K2Vector<OwnedItemData> items;
    owned->CollectOwnedItems(start, end - start, &items);
    for (const OwnedItemData& item : items)
        if (item.cls == kFootnoteReferenceBoss) out->push_back(item.at);
}

int32 FootnoteNumbers::NumberAt(TextIndex at) {
    if (!fBuilt) Build();
    const auto found = std::lower_bound(fPositions.begin(), fPositions.end(), at);
    return found != fPositions.end() && *found == at ? static_cast<int32>(found - fPositions.begin()) + 1 : 0;
}

TextIndex FootnoteNumbers::TextChanged(TextIndex start, int32 length, int32 delta) {
    if (!fBuilt) return -1;  // nobody asked yet: nothing was set with the old numbers
    const size_t before = fPositions.size();
    // References before the change stay, those after it move with the text, those in the stretch it replaced
    // (from `start` for `length - delta` characters) give way to the ones there now.
    const TextIndex oldEnd = start + std::max(0, length - delta);
    const auto first = std::lower_bound(fPositions.begin(), fPositions.end(), start);
    const auto after = std::lower_bound(first, fPositions.end(), oldEnd);
    if (delta != 0)
        for (auto it = after; it != fPositions.end(); ++it) *it += delta;
    std::vector<TextIndex> now;
    Collect(start, start + std::max(0, length), &now);
    const auto at = fPositions.erase(first, after);
    fPositions.insert(at, now.begin(), now.end());
    const int32 added = static_cast<int32>(fPositions.size()) - static_cast<int32>(before);
    if (added == 0) return -1;
    TextIndex last = -1;
    for (size_t i = 0; i < fPositions.size(); ++i) {
        const int32 number = static_cast<int32>(i) + 1;
        if (fPositions[i] >= start && number - added > 0 && Figures(number) != Figures(number - added))
            last = fPositions[i];
    }
    return last;
}

}  // namespace host::layout

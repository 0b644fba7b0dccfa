#include "layout/FootnoteNumbers.h"

#include "text/IStrand.h"
#include "text/TextIDs.h"

#include <algorithm>

namespace host::layout {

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
    // As many references as before: the ones after the change keep their numbers.
    if (fPositions.size() == before || fPositions.empty() || fPositions.back() < start) return -1;
    return fPositions.back();
}

}  // namespace host::layout

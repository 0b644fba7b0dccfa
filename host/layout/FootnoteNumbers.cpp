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
    if (!fModel) return;
    InterfacePtr<IOwnedItemStrand> owned(
        static_cast<IOwnedItemStrand*>(fModel->QueryStrand(kOwnedItemStrandBoss, IID_IOWNEDITEMSTRAND)));
    if (!owned) return;
    K2Vector<OwnedItemData> items;
    owned->CollectOwnedItems(0, fModel->GetPrimaryStoryThreadSpan(), &items);
    for (const OwnedItemData& item : items)
        if (item.cls == kFootnoteReferenceBoss) fPositions.push_back(item.at);
}

int32 FootnoteNumbers::NumberAt(TextIndex at) {
    if (!fBuilt) Build();
    const auto found = std::lower_bound(fPositions.begin(), fPositions.end(), at);
    return found != fPositions.end() && *found == at ? static_cast<int32>(found - fPositions.begin()) + 1 : 0;
}

TextIndex FootnoteNumbers::TextChanged(TextIndex start) {
    if (!fBuilt) return -1;  // nobody asked yet: nothing was set with the old numbers
    const size_t before = fPositions.size();
    Build();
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

#include "model/rules/kinds/ParagraphSplitTests.h"

#include "model/rules/kinds/ContentsStories.h"

#include "layout/IHierarchy.h"
#include "layout/ILayoutUtils.h"
#include "layout/IParcel.h"
#include "layout/IWaxStrand.h"
#include "objmodel/Utils.h"
#include "text/IStrand.h"
#include "text/ITextModel.h"

namespace corvane::model {
namespace {

// The page that shows a parcel; kInvalidUID when it cannot be told.
UID PageOf(const IParcel* parcel) {
    Utils<ILayoutUtils> layout;
    InterfacePtr<IHierarchy> frame(::GetDataBase(parcel), parcel ? parcel->GetFrameUID() : kInvalidUID,
                                   UseDefaultIID());
    return layout && frame ? layout->GetOwnerPageUID(frame) : kInvalidUID;
}

// Counts the paragraph's lines from the range's start forward (orphan) or from its last character backward
// (widow) up to the first line that lies in `stop`, that line included and the starting line not. Each
// step moves to another line of the paragraph, so the count ends.
int32 CountLinesAlone(IWaxIterator& lines, const RangeData& paragraph, bool orphan, ParcelKey stop) {
    int32 count = 0;
    IWaxLine* line = lines.GetFirstWaxLine(orphan ? paragraph.Start() : paragraph.End() - 1);
    while (line) {
        line = orphan ? lines.GetNextWaxLine() : lines.GetPrevWaxLine();
        if (!line) break;
        const TextIndex origin = line->TextOrigin();
        if (origin >= paragraph.End() || origin + line->GetTextSpan() <= paragraph.Start()) break;
        ++count;
        if (line->GetParcelKey() == stop) break;
    }
    return count;
}

}  // namespace

bool16 IsContainOrphanOrWidowsLineInParagraph(const Host::TextRange& range, bool16 orphan) {
    InterfacePtr<ITextModel> model(range.GetModel(), UseDefaultIID());
    if (!model || !range.IsValid() || range.End() <= range.Start()) return kFalse;
    InterfacePtr<IOwnedItemStrand> owned(
        static_cast<IOwnedItemStrand*>(model->QueryStrand(kOwnedItemStrandBoss, IID_IOWNEDITEMSTRAND)));
    if (owned && owned->GetOwnedUID(range.Start(), kTableFrameBoss).IsValid()) return kFalse;
    InterfacePtr<ITextParcelList> textParcels(LayoutUtils::QueryTextParcelList(model, range.Start()));
    InterfacePtr<IParcelList> parcels(textParcels, UseDefaultIID());
    if (!textParcels || !parcels) return kFalse;
    const ParcelKey firstKey = textParcels->GetParcelContaining(range.Start());
    if (!firstKey.IsValid()) return kFalse;
    ParcelKey lastKey = textParcels->GetParcelContaining(range.End() - 1);
    if (!lastKey.IsValid()) lastKey = parcels->GetParcelKey();
    InterfacePtr<IParcel> first(parcels->QueryParcel(firstKey)), last(parcels->QueryParcel(lastKey));
    InterfacePtr<IWaxStrand> wax(textParcels->QueryWaxStrand());
    if (!first || !last || !wax || firstKey == lastKey) return kFalse;
    const UID lastPage = PageOf(last);
    if (!lastPage.IsValid()) return kFalse;
    const bool crossesPage = PageOf(first) != lastPage;
    std::unique_ptr<IWaxIterator> lines = wax->NewWaxIterator();
    if (!lines) return kFalse;
    const int32 count = CountLinesAlone(*lines, range.GetRange(), orphan != 0, orphan ? lastKey : firstKey);
    return count == 1 || (count == 2 && crossesPage && !textParcels->IsOverset()) ? kTrue : kFalse;
}

bool16 IsTOCEntry(const Host::TextRange& range, UIDList& entryStyles) {
    InterfacePtr<ITextModel> model(range.GetModel(), UseDefaultIID());
    if (!model) return kFalse;
    const UIDList styles = ContentsStylesOf(::GetDataBase(model));
    return FindContentsStyleOfStory(styles, ::GetUID(model), &entryStyles).IsValid() ? kTrue : kFalse;
}

}  // namespace corvane::model

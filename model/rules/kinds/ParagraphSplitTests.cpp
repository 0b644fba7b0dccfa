#include "model/rules/kinds/ParagraphSplitTests.h"

#include "model/catalogue/RuleKindTexts.h"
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

// The paragraph's lines in the column of its first line (orphan) or of its last line (widow), however many
// columns it runs over, and the column of the paragraph's next line beyond them (invalid when there is
// none composed).
struct LinesAlone {
    int32 count = 0;
    ParcelKey beyond;
};

// Walks from the paragraph's first line forward (orphan) or from its last line backward (widow) while the
// lines stay in that line's column. Each step moves to another line of the paragraph, so the walk ends.
LinesAlone CountLinesAlone(IWaxIterator& lines, const RangeData& paragraph, bool orphan) {
    LinesAlone alone;
    IWaxLine* line = lines.GetFirstWaxLine(orphan ? paragraph.Start() : paragraph.End() - 1);
    if (!line) return alone;
    const ParcelKey column = line->GetParcelKey();
    while (line) {
        ++alone.count;
        line = orphan ? lines.GetNextWaxLine() : lines.GetPrevWaxLine();
        if (!line) break;
        const TextIndex origin = line->TextOrigin();
        if (origin >= paragraph.End() || origin + line->GetTextSpan() <= paragraph.Start()) break;
        if (line->GetParcelKey() != column) {
            alone.beyond = line->GetParcelKey();
            break;
        }
    }
    return alone;
}

}  // namespace

LoneLines FindLoneLines(const Host::TextRange& range, bool16 orphan) {
    InterfacePtr<ITextModel> model(range.GetModel(), UseDefaultIID());
    if (!model || !range.IsValid() || range.End() <= range.Start()) return {};
    InterfacePtr<IOwnedItemStrand> owned(
        static_cast<IOwnedItemStrand*>(model->QueryStrand(kOwnedItemStrandBoss, IID_IOWNEDITEMSTRAND)));
    if (owned && owned->GetOwnedUID(range.Start(), kTableFrameBoss).IsValid()) return {};
    InterfacePtr<ITextParcelList> textParcels(LayoutUtils::QueryTextParcelList(model, range.Start()));
    InterfacePtr<IParcelList> parcels(textParcels, UseDefaultIID());
    if (!textParcels || !parcels) return {};
    const ParcelKey firstKey = textParcels->GetParcelContaining(range.Start());
    if (!firstKey.IsValid()) return {};
    ParcelKey lastKey = textParcels->GetParcelContaining(range.End() - 1);
    if (!lastKey.IsValid()) lastKey = parcels->GetParcelKey();
    InterfacePtr<IParcel> first(parcels->QueryParcel(firstKey)), last(parcels->QueryParcel(lastKey));
    InterfacePtr<IWaxStrand> wax(textParcels->QueryWaxStrand());
    if (!first || !last || !wax || firstKey == lastKey) return {};
    if (!LayoutUtils::GetPageOf(last).IsValid()) return {};
    std::unique_ptr<IWaxIterator> lines = wax->NewWaxIterator();
    if (!lines) return {};
    const LinesAlone alone = CountLinesAlone(*lines, range.GetRange(), orphan != 0);
    if (alone.count < 1 || alone.count > 2) return {};
    // Whether a page break parts the lines alone from the paragraph's next line beyond them.
    InterfacePtr<IParcel> beyond(alone.beyond.IsValid() ? parcels->QueryParcel(alone.beyond) : nullptr);
    const bool pageBreak = beyond && LayoutUtils::GetPageOf(beyond) != LayoutUtils::GetPageOf(orphan ? first : last);
    // Two lines alone count only across a page break, and not while the story is overset.
    if (alone.count == 2 && (!pageBreak || textParcels->IsOverset())) return {};
    return {alone.count, pageBreak};
}

bool16 IsContainOrphanOrWidowsLineInParagraph(const Host::TextRange& range, bool16 orphan) {
    return FindLoneLines(range, orphan).count > 0 ? kTrue : kFalse;
}

bool16 IsTOCEntry(const Host::TextRange& range, UIDList& entryStyles) {
    InterfacePtr<ITextModel> model(range.GetModel(), UseDefaultIID());
    if (!model) return kFalse;
    const UIDList styles = ContentsStylesOf(::GetDataBase(model));
    return FindContentsStyleOfStory(styles, ::GetUID(model), &entryStyles).IsValid() ? kTrue : kFalse;
}

const char* ParagraphSplitViolation(const Host::TextRange& range) {
    UIDList entryStyles;
    if (IsTOCEntry(range, entryStyles)) return nullptr;
    if (const LoneLines first = FindLoneLines(range, kTrue); first.count > 0) {
        if (first.count == 2) return kParagraphOrphanedTwoLinesText;
        return first.pageBreak ? kParagraphOrphanedLineOnPageText : kParagraphOrphanedLineText;
    }
    if (const LoneLines last = FindLoneLines(range, kFalse); last.count > 0) {
        if (last.count == 2) return kParagraphWidowedTwoLinesText;
        return last.pageBreak ? kParagraphWidowedLineOnPageText : kParagraphWidowedLineText;
    }
    return nullptr;
}

}  // namespace corvane::model

/*
 * Works out where text may end in a text frame column, and counts composed lines, following the
 * composer's layout. GetParcelBottom starts from getNetContentAreaBottom, which raises the
 * parcel's bottom to the top of any full-width wrap area at or below the last line. For frame-item
 * parcels it then subtracts the placed footnotes (PlacedFootnotes) and the minimum space kept
 * before them. When the parcel has a band value or the frame's option flag is set, it also takes
 * the lowest last line among parcels of the same band. RecomposeParcel and GetNumberLinesInRange
 * recompose damaged parcels through the composer before reading lines from the wax strand.
 */
#include "larchmoss/TextLayoutHelper.h"

#include "larchmoss/Accessors.h"

#include "db/IWorkspace.h"
#include "layout/ILayoutUtils.h"
#include "layout/IParcel.h"
#include "layout/ITextFrame.h"
#include "layout/IWaxStrand.h"
#include "objmodel/IDataBase.h"
#include "objmodel/ObjectModel.h"
#include "text/IComposeScanner.h"
#include "text/IFootnoteOptions.h"
#include "text/IStoryThreads.h"
#include "text/IStrand.h"
#include "text/ITextAttr.h"
#include "text/ITextModel.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace larchmoss {

namespace {

// How far above the last line a wrap object may start and still count as lying below it.
constexpr double kLineTolerance = 0.00099999;

// The y of the composed line holding `index`; false when no line holds it.
bool LineY(const IWaxStrand* strand, TextIndex index, PMReal* y) {
    // A missing strand or a negative index gives no line without querying.
    InterfacePtr<IWaxLine> line(strand && index >= 0 ? strand->QueryWaxLine(index) : nullptr);
    if (!line) return false;
    *y = line->GetYPosition();
    return true;
}

IFootnoteOptions* QueryFootnoteOptions(IWorkspace* workspace, const ITextModel* model) {
    // A workspace passed in wins; otherwise the one found from the model's database is used.
    if (workspace) return static_cast<IFootnoteOptions*>(workspace->QueryInterface(IID_IFOOTNOTEOPTIONS));
    InterfacePtr<IWorkspace> own(Accessors().QueryWorkspaceFromDB(::GetDataBase(model)));
    return own ? static_cast<IFootnoteOptions*>(own->QueryInterface(IID_IFOOTNOTEOPTIONS)) : nullptr;
}

// The space the footnotes referenced in the range take at the bottom of their column, as the composer lays
// them out: the notes it placed (a note it could not place takes no room and no spacing), the space between
// them and the space before the first one (spacings below 0 count as 0). `count` gets the placed notes, `top`
// (when given) where the space before the first of them starts: at the column's bottom less that space, or higher
// when the composer set the notes above a wrap area at the column's bottom.
ErrorCode PlacedFootnotes(const Host::TextRange& range, IWorkspace* workspace, double* height, int32* count,
                          double* top = nullptr) {
    InterfacePtr<ITextModel> model(range.GetModel(), UseDefaultIID());
    if (!model) return kFailure;
    InterfacePtr<IFootnoteOptions> options(QueryFootnoteOptions(workspace, model));
    InterfacePtr<IOwnedItemStrand> owned(
        static_cast<IOwnedItemStrand*>(model->QueryStrand(kOwnedItemStrandBoss, IID_IOWNEDITEMSTRAND)));
    IDataBase* db = ::GetDataBase(model);
    if (!options || !owned) return kFailure;

    K2Vector<OwnedItemData> items;
    // An invalid range collects nothing, so it reports 0 notes and 0 height with success.
    if (range.IsValid()) owned->CollectOwnedItems(range.Start(), range.Length(), &items);
    int32 placed = 0;
    double total = 0;
    double highest = std::numeric_limits<double>::infinity();  // the top of the highest note placed
    for (const OwnedItemData& item : items) {
        if (item.cls != kFootnoteReferenceBoss) continue;
        InterfacePtr<ITextStoryThread> thread(db, item.uid, UseDefaultIID());
        InterfacePtr<IFootnoteLayout> layout(db, item.uid, UseDefaultIID());
        InterfacePtr<ITextParcelList> list(thread ? LayoutUtils::QueryTextParcelList(model, thread->GetTextStart())
                                                  : nullptr);
        // A reference whose thread, parcel list or layout is missing ends the scan. The notes
        // counted before it are still reported.
        if (!thread || !list || !layout) break;
        InterfacePtr<IParcel> laidOut(layout->QueryFootnoteParcel());
        InterfacePtr<IParcelList> parcels(list, UseDefaultIID());
        const ParcelKey key = list->GetParcelContaining(thread->GetTextStart());
        InterfacePtr<IParcel> parcel(laidOut && parcels && key.IsValid() ? parcels->QueryParcel(key) : nullptr);
        // A note with no laid-out parcel was not placed, so it adds neither height nor spacing.
        if (!parcel) continue;
        ++placed;
        total += parcel->GetBounds().Height().Get();
        // highest keeps the smallest Top among placed notes.
        highest = std::min(highest, parcel->GetBounds().Top().Get());
    }
    const double before = std::max(0.0, options->GetSpaceBeforeFirstFootnote().Get());
    // For example, three placed notes 20 high, spacing 4 and space before 6 give 60 + 4 × 2 + 6 =
    // 74. With no placed note the spacing terms are skipped.
    if (placed > 0) total += std::max(0.0, options->GetSpaceBetweenFootnotes().Get()) * (placed - 1) + before;
    *height = total;
    *count = placed;
    // With no placed note, highest is still infinity, so top is unusable. GetParcelBottom reads it
    // only when notes were placed.
    if (top) *top = highest - before;
    return kSuccess;
}

// The minimum space the paragraph holding `index` keeps above the footnotes of its column (0 or more).
double MinimumSpaceBeforeFootnotes(ITextModel* model, TextIndex index) {
    InterfacePtr<IComposeScanner> scanner(model, UseDefaultIID());
    // Reads the attribute on the single character at index.
    InterfacePtr<IPMUnknown> attr(
        scanner && index >= 0
            ? scanner->QueryAttributeAt(index, index + 1, kTextAttrMinSpaceBeforeFootnoteBoss, IID_IUNKNOWN)
            : nullptr);
    PMReal value;
    // A missing attribute, or one not readable as a real, gives 0; negative values clamp to 0.
    return attr && TextAttr::GetAsReal(attr, &value) ? std::max(0.0, value.Get()) : 0.0;
}

}  // namespace

ErrorCode TextLayoutHelper::GetParcelBottom(IParcel* parcel, PMReal* bottom, IWorkspace* workspace) const {
    if (!parcel || !bottom) return kFailure;
    InterfacePtr<ITextParcelList> list(parcel->QueryParcelList());
    InterfacePtr<ITextModel> model(list ? list->QueryTextModel() : nullptr);
    InterfacePtr<ITextTiler> tiler(parcel, UseDefaultIID());
    InterfacePtr<ITextFrameColumn> column(parcel->QueryFrame());
    if (!list || !model || !tiler || !column) return kFailure;

    const ParcelKey key = parcel->GetParcelKey();
    const Host::TextRange text(model, list->GetParcelTextRange(key));
    // net is the bottom after wrap objects, in the parcel's inner coordinates.
    const PMReal net = getNetContentAreaBottom(parcel, list, column, text);
    // Any parcel class other than kFrameItemBoss ends at net, with no footnote space taken off.
    if (::GetClass(parcel) != kFrameItemBoss) {
        *bottom = net;
        return kSuccess;
    }

    // Like the composer: the footnotes it placed, and above them the minimum space the column's last
    // paragraph keeps before footnotes.
    double footnotes = 0, notesTop = 0;
    int32 placed = 0;
    if (PlacedFootnotes(text, workspace, &footnotes, &placed, &notesTop) != kSuccess) return kFailure;
    // The minimum space is read at the parcel's last character, and only when notes were placed.
    const double minimumSpace = placed > 0 ? MinimumSpaceBeforeFootnotes(model, text.End() - 1) : 0;
    // For example, a tiler bottom of 500, footnotes of 74 and a minimum space of 12 give a limit
    // of 414.
    PMReal limit = tiler->GetBounds().Bottom().Get() - footnotes - minimumSpace;
    // Notes set above a wrap area at the column's bottom end the text's room where they start.
    if (placed > 0 && notesTop - minimumSpace < limit.Get() - PMReal::kTolerance) limit = notesTop - minimumSpace;

    InterfacePtr<IFrameOptionFlag> option(
        static_cast<IFrameOptionFlag*>(CreateObject(kFrameOptionFlagBoss, IID_IFRAMEOPTIONFLAG)));
    InterfacePtr<IParcelContainer> container(parcel->QueryParcelContainer());
    if (!option || !container) return kFailure;
    option->SetFrame(UIDRef(::GetDataBase(parcel), parcel->GetFrameUID()));
    const int32 index = container->GetParcelIndex(key);
    const PMReal band = container->GetBandValue(index);
    const PMReal extra = container->GetExtraAmount(index);
    // A band value above tolerance, or the frame's flag, makes the limit come from the lowest last
    // line among parcels in the same band. The search is given the limit less the band and the
    // extra amount.
    if (band.Get() > PMReal::kTolerance || option->GetFlag()) {
        InterfacePtr<IWaxStrand> strand(list->QueryWaxStrand());
        if (!strand) return kFailure;
        limit =
            getBottomMostLineInParcelContainer(strand, container, list, band, limit.Get() - band.Get() - extra.Get());
    }
    *bottom = limit.Get() + PMReal::kTolerance < net.Get() ? limit : net;
    return kSuccess;
}

ErrorCode TextLayoutHelper::RecomposeParcel(ITextParcelList* parcelList, const ParcelKey& key) const {
    if (!parcelList) return kFailure;
    // An undamaged parcel needs no work.
    if (!parcelList->IsDamaged(key)) return kSuccess;
    InterfacePtr<IFrameListComposer> composer(parcelList, UseDefaultIID());
    if (!composer) return kFailure;
    // Success is judged by checking for damage again, so a parcel still damaged after composing is
    // a failure.
    composer->RecomposeThruParcel(key);
    return parcelList->IsDamaged(key) ? kFailure : kSuccess;
}

PMReal TextLayoutHelper::getNetContentAreaBottom(const IParcel* parcel, const ITextParcelList* parcelList,
                                                 const ITextFrameColumn* column,
                                                 const Host::TextRange& parcelText) const {
    // A null parcel gives 0.
    if (!parcel) return 0;
    const PMRect inner = parcel->GetBounds();
    // Without a last line there is nothing a wrap object could lie below.
    InterfacePtr<IWaxStrand> strand(parcelList ? parcelList->QueryWaxStrand() : nullptr);
    PMReal lastLineY = 0;
    // An invalid or empty parcel range, or a last character with no composed line, leaves the
    // parcel's own bottom.
    if (!parcelText.IsValid() || parcelText.Length() < 1 || !LineY(strand, parcelText.End() - 1, &lastLineY))
        return inner.Bottom();

    const ParcelKey key = parcel->GetParcelKey();
    UIDList wraps(::GetDataBase(column));
    InterfacePtr<IMultiColumnTextFrame> owner(column ? column->QueryMultiColumnTextFrame() : nullptr);
    InterfacePtr<ITextWrapRefs> wrapRefs(owner, UseDefaultIID());
    const ClassID parcelClass = ::GetClass(parcel);
    // Footnote, ignore-wrap and table-cell parcels gather no wraps, so net stays at the bounds'
    // bottom.
    const bool ignoresWrap = parcelClass == kFootnoteParcelBoss || parcelClass == kIgnoreWrapParcelBoss ||
                             parcelClass == kTableCellParcelBoss;
    if (wrapRefs && !ignoresWrap) {
        // Spread and master wrap objects are gathered into one list.
        for (ITextWrapRefs::Source source : {ITextWrapRefs::kSpreadItems, ITextWrapRefs::kMasterItems})
            if (wrapRefs->HasWrapRefs(source)) wrapRefs->GetWrapRefs(key, source, &wraps);
    }

    const PMMatrix toSpread = parcel->GetInnerToSpread();
    // bounds is the parcel's inner rectangle mapped through the inner-to-spread matrix, and each
    // cut is measured against it.
    const PMRect bounds = toSpread.Transform(inner);
    double net = bounds.Bottom().Get();
    IDataBase* db = ::GetDataBase(column);
    for (int32 i = 0; db && i < wraps.Length(); ++i) {
        InterfacePtr<IWrapBounds> wrap(db, wraps[i], UseDefaultIID());
        // The first wrap object without wrap bounds ends the scan.
        if (!wrap) break;
        const double top = wrapRefs->GetWrapTop(wraps[i], key).Get();
        // A wrap counts only if its top is no more than kLineTolerance above the last line. With
        // the last line at 200, a top of 199.9995 counts and 199.998 does not. The negated test
        // also skips a NaN difference.
        if (!(top - lastLineY.Get() > -kLineTolerance)) continue;
        PMRect area = wrap->GetWrapBounds();
        if (PMMatrix own; wrapRefs->GetWrapMatrix(wraps[i], key, &own)) area = own.Transform(area);
        const PMRect cut = Intersection(area, bounds);
        // Only a wrap spanning the full parcel width, within tolerance, cuts the bottom. The
        // highest such cut top wins.
        if (cut.Width().Get() >= bounds.Width().Get() - PMReal::kTolerance &&
            cut.Top().Get() < net - PMReal::kTolerance)
            net = cut.Top().Get();
    }
    // The new bottom is mapped back to the parcel's inner coordinates, and only its Y is returned.
    return toSpread.Inverse().Transform(PMPoint(bounds.Left(), net)).Y();
}

ErrorCode TextLayoutHelper::GetTotalFootnoteHeight(const Host::TextRange& range, PMReal* height,
                                                   IWorkspace* workspace) const {
    if (!height) return kFailure;
    int32 count = 0;
    double total = 0;
    // Only the height is passed on; the note count is dropped and no top is asked for.
    if (ErrorCode e = PlacedFootnotes(range, workspace, &total, &count); e != kSuccess) return e;
    *height = total;
    return kSuccess;
}

PMReal TextLayoutHelper::getBottomMostLineInParcelContainer(const IWaxStrand* strand, const IParcelContainer* container,
                                                            const ITextParcelList* parcelList, const PMReal& bandValue,
                                                            const PMReal& limit) const {
    // When no parcel qualifies, 0 is returned.
    double best = 0;
    if (!container || !parcelList) return best;
    for (int32 n = 0; n < container->GetParcelCount(); ++n) {
        // Only parcels whose band value matches bandValue within tolerance are considered.
        if (std::fabs(container->GetBandValue(n).Get() - bandValue.Get()) >= PMReal::kTolerance) continue;
        PMReal y = 0;
        // A parcel whose last character has no composed line is skipped.
        if (!LineY(strand, parcelList->GetParcelTextRange(container->GetNthParcelKey(n)).End() - 1, &y)) continue;
        // In a band, a last line sitting at the limit ends the search with the limit itself.
        if (bandValue.Get() > PMReal::kTolerance && std::fabs(y.Get() - limit.Get()) < PMReal::kTolerance) return limit;
        // Otherwise the largest line y is kept.
        if (y.Get() > best + PMReal::kTolerance) best = y.Get();
    }
    return best;
}

ErrorCode TextLayoutHelper::GetNumberLinesInRange(ITextModel* model, const RangeData& range, int32* count,
                                                  int16 recompose) const {
    if (!model || !count) return kFailure;
    RangeData::Lean lean = RangeData::kLeanForward;
    // Start reports through lean which way the start position leans.
    const TextIndex start = range.Start(&lean);
    InterfacePtr<ITextParcelList> list(LayoutUtils::QueryTextParcelList(model, start));
    const ParcelKey first =
        list ? list->GetParcelContaining(lean == RangeData::kLeanBack ? start + 1 : start) : ParcelKey();
    if (!first.IsValid()) {
        *count = -1;
        return kSuccess;
    }
    if (recompose) {
        const TextIndex damaged = list->GetFirstDamagedIndex();
        TextIndex through = range.End();
        // Composing stops at the first damaged index when the range runs past it. Otherwise a
        // start that does not lean forward goes one past the end. For a range from 10 to 50,
        // damage at 30 gives 30; no damage and a lean back gives 51.
        if (damaged != -1 && range.End() > damaged)
            through = damaged;
        else if (lean != RangeData::kLeanForward)
            through = range.End() + 1;
        const ParcelKey last = list->GetParcelContaining(through - 1);
        // Composing happens only when the last parcel, or a different first parcel, is damaged.
        if (list->IsDamaged(last) || (first != last && list->IsDamaged(first))) {
            InterfacePtr<IFrameListComposer> composer(list, UseDefaultIID());
            if (!composer) return kFailure;
            // When through equals the story's total length, it composes through the index before
            // it instead.
            composer->RecomposeThruTextIndex(through == model->TotalLength() ? through - 1 : through);
        }
    }
    InterfacePtr<IWaxStrand> strand(list->QueryWaxStrand());
    std::unique_ptr<IWaxIterator> lines(strand ? strand->NewWaxIterator() : nullptr);
    if (!lines) return kFailure;
    int32 n = 0;
    // Counts lines from the one holding start until a line begins at or past the range end. A line
    // that starts before the end counts even if it runs past it.
    for (IWaxLine* line = lines->GetFirstWaxLine(start); line && line->TextOrigin() < range.End();
         line = lines->GetNextWaxLine())
        ++n;
    *count = n;
    return kSuccess;
}

}  // namespace larchmoss

/*
 * Helpers over a story's text model: its story threads and their dictionaries, its parcel lists,
 * its frames and the find preferences. Most answers fall back to an empty range, -1, false or nil
 * when the model, thread or parcel list is missing; WithoutThreadEnd returns its range unchanged.
 * ThreadAt underlies most of them, and it answers only for a thread with a non-negative start.
 * KindOfText and ReadingIndexOf both sort a thread whose ordinal is not 0 by the class of its
 * dictionary. QuerySearchPreferences hands its caller a referenced interface.
 */
#include "model/storytext/StoryText.h"

#include "larchmoss/Accessors.h"
#include "model/catalogue/RuleCatalogue.h"
#include "model/interfaces/IPellixPreferences.h"

#include "app/IFrontViewUtils.h"
#include "db/IWorkspace.h"
#include "layout/IHierarchy.h"
#include "layout/ILayoutUtils.h"
#include "layout/IParcel.h"
#include "layout/ISpread.h"
#include "layout/ITableModel.h"
#include "layout/ITextFrame.h"
#include "objmodel/IDataBase.h"
#include "objmodel/Utils.h"
#include "text/IStoryThreads.h"
#include "text/IStrand.h"

#include <algorithm>

namespace corvane::model {

bool IsUsable(const Host::TextRange& range) { return range.IsValid() && ModelOf(range); }

Host::TextRange ParagraphAt(const ITextModel* model, TextIndex index) {
    TextIndex start = -1;
    int32 length = 0;
    // A paragraph found with a negative start counts as none.
    if (!model || !model->GetParagraph(index, &start, &length) || start < 0) return {};
    return Host::TextRange(model, RangeData(start, start + length));
}

Host::TextRange WithoutThreadEnd(const Host::TextRange& range) {
    InterfacePtr<ITextModel> model = ModelOf(range);
    StoryThreadInfo thread;
    // E.g. a thread ending at 10 and range 4..10: the thread at 9 ends at 10, so 4..9 is returned.
    // A one-character range is kept, so a lone mark stays.
    if (!model || !range.IsValid() || range.Length() < 2 || !ThreadAt(model, range.End() - 1, &thread) ||
        thread.end != range.End())
        return range;
    return Host::TextRange(model, RangeData(range.Start(), range.End() - 1));
}

Host::TextRange ThreadRangeFrom(ITextModel* model, TextIndex start, bool wholeThread) {
    StoryThreadInfo thread;
    if (!ThreadAt(model, start, &thread)) return Host::TextRange();
    if (wholeThread) start = thread.start;
    // The max keeps the end from falling before start: with start 7 in a thread ending at 8, the
    // range is the caret 7..7.
    return Host::TextRange(model, RangeData(start, std::max(start, thread.end - 1)));
}

bool ThreadAt(const ITextModel* model, TextIndex index, StoryThreadInfo* thread) {
    return model && model->FindStoryThread(index, thread) && thread->start >= 0;
}

bool DictionaryRange(const ITextModel* model, UID dictionary, TextIndex* start, TextIndex* end) {
    // The outputs are reset only after the guard, so an early false leaves them as they were.
    if (!model || !dictionary.IsValid()) return false;
    *start = -1;
    *end = -1;
    StoryThreadInfo thread;
    // Every thread of the dictionary is taken, so its range runs from the smallest start to the
    // largest end and holds any other threads lying between them.
    for (int32 n = 0; model->GetNthStoryThread(n, &thread); ++n) {
        if (thread.dictUID != dictionary) continue;
        *start = *start < 0 ? thread.start : std::min(*start, thread.start);
        *end = std::max(*end, thread.end);
    }
    return *start >= 0;
}

UID NeighbourDictionary(const ITextModel* model, UID dictionary, bool forward) {
    InterfacePtr<ITextStoryThreadDictHier> hierarchy(model, UseDefaultIID());
    if (!hierarchy || !dictionary.IsValid()) return kInvalidUID;
    if (forward) return hierarchy->NextUID(dictionary);
    // The dictionary whose successor is `dictionary`, searched from the story's own.
    UID previous = hierarchy->GetFirstDictUID();
    if (previous == dictionary) return kInvalidUID;
    for (UID next = hierarchy->NextUID(previous); next.IsValid(); next = hierarchy->NextUID(previous)) {
        if (next == dictionary) return previous;
        previous = next;
    }
    return kInvalidUID;
}

TextIndex OversetStartAt(const ITextModel* model, TextIndex index) {
    InterfacePtr<ITextParcelList> parcels(LayoutUtils::QueryTextParcelList(model, index));
    return parcels ? parcels->GetOversetTextStart() : -1;
}

bool IsComposed(const ITextModel* model, TextIndex index) {
    InterfacePtr<ITextParcelList> parcels(LayoutUtils::QueryTextParcelList(model, index));
    return parcels && parcels->GetParcelContaining(index).IsValid();
}

TextIndex LastVisibleIndex(const ITextModel* model, TextIndex index, TextIndex& threadStart) {
    StoryThreadInfo thread;
    InterfacePtr<ITextParcelList> parcels(LayoutUtils::QueryTextParcelList(model, index));
    if (!parcels || !ThreadAt(model, index, &thread)) return -1;
    threadStart = thread.start;
    const TextIndex overset = parcels->GetOversetTextStart();
    // E.g. overset starting at 120 gives 119; no overset (-1) gives the thread's end - 1.
    // threadStart is written only when a value is returned.
    return overset >= 0 ? overset - 1 : thread.end - 1;
}

TextKind KindOfText(const ITextModel* model, TextIndex index) {
    StoryThreadInfo thread;
    if (!ThreadAt(model, index, &thread)) return TextKind::kNone;
    // Ordinal 0 is taken as the story's main text.
    if (thread.ordinal == 0) return TextKind::kPrimary;
    IDataBase* db = ::GetDataBase(model);
    const ClassID owner = db ? db->GetClass(thread.dictUID) : kInvalidClass;
    if (owner == kFootnoteReferenceBoss) return TextKind::kFootnote;
    if (owner == kTableModelBoss) return TextKind::kTableCell;
    return TextKind::kOther;
}

TextIndex ReadingIndexOf(const ITextModel* model, TextIndex index) {
    StoryThreadInfo thread;
    if (!ThreadAt(model, index, &thread)) return -1;
    if (thread.ordinal == 0) return index;
    IDataBase* db = ::GetDataBase(model);
    const ClassID owner = db ? db->GetClass(thread.dictUID) : kInvalidClass;
    // A cell's text is read where its table is anchored; a footnote's text where its reference
    // stands in the owned-item strand.
    if (owner == kTableModelBoss) {
        InterfacePtr<ITableTextModel> table(db, thread.dictUID, UseDefaultIID());
        return table ? table->GetAnchorIndex() : -1;
    }
    InterfacePtr<IOwnedItemStrand> owned(
        static_cast<IOwnedItemStrand*>(model->QueryStrand(kOwnedItemStrandBoss, IID_IOWNEDITEMSTRAND)));
    return owner == kFootnoteReferenceBoss && owned ? owned->GetOwnedItemPosition(thread.dictUID) : -1;
}

bool IsMasterPageStory(const ITextModel* model) {
    InterfacePtr<IFrameList> frames(LayoutUtils::QueryFrameList(model));
    if (!frames || frames->GetFrameCount() < 1) return false;
    InterfacePtr<IHierarchy> frame(::GetDataBase(model), frames->GetNthFrameUID(0), UseDefaultIID());
    if (!frame) return false;
    Utils<IPageItemTypeUtils> types;
    // Only the first frame decides: either the page-item utility says it is on a master page, or
    // its spread is itself a master spread.
    if (types && types->IsOnMasterPage(frame)) return true;
    InterfacePtr<IMasterSpread> master(::GetDataBase(model), frame->GetSpreadUID(), UseDefaultIID());
    return master != nullptr;
}

IPellixRule::RuleCategory CategoryOf(ClassID ruleKind) { return corvane::model::RuleCategory(ruleKind); }

IPellixPreferences* QuerySearchPreferences(IDataBase* db) {
    InterfacePtr<IWorkspace> own(larchmoss::Accessors().QueryWorkspaceFromDB(db));
    // forget hands over the reference, so the caller releases the returned interface.
    if (InterfacePtr<IPellixPreferences> preferences(own, UseDefaultIID()); preferences) return preferences.forget();
    Utils<IFrontViewUtils> frontView;
    // Without the front-view utility, workspace is nil and so is the result.
    InterfacePtr<IWorkspace> workspace(frontView ? frontView->QueryActiveWorkspace() : nullptr);
    InterfacePtr<IPellixPreferences> preferences(workspace, UseDefaultIID());
    return preferences.forget();
}

}  // namespace corvane::model

#include "model/facade/TrackedChangeRemoval.h"

#include "larchmoss/Accessors.h"
#include "larchmoss/TextAttributeHelper.h"
#include "model/catalogue/AttributeCatalogue.h"
#include "model/catalogue/RuleCatalogue.h"
#include "model/tracking/ChangeTrackers.h"
#include "model/tracking/LayoutTargets.h"
#include "model/tracking/VessaTextStyleHelper.h"

#include "cmd/ICommand.h"
#include "db/IDocument.h"
#include "objmodel/IDataBase.h"
#include "objmodel/ObjectModel.h"
#include "text/AttributeBossList.h"
#include "text/IComposeScanner.h"
#include "text/IStrand.h"
#include "text/ITextAttr.h"
#include "text/ITextModel.h"

#include <algorithm>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

namespace corvane::model {
namespace {

using ChangesType = IPellixChangesTracker::PellixChangesType;
using Change = VessaTextStyleHelper::AttributeChangeInfo;

const char* const kRemoveAllChangesSequenceKey = "0xBA400kRemoveAllPellixChangesSequenceKey";

// The entries of a tracker's change set.
std::vector<std::pair<ClassID, PMReal>> EntriesOf(const IPellixChangesTracker* tracker, ChangesType type) {
    std::vector<std::pair<ClassID, PMReal>> entries;
    auto it = tracker->GetIterator(type);
    while (it && it->HasNext()) {
        ClassID cls;
        PMReal delta;
        it->Next(&cls, &delta);
        entries.emplace_back(cls, delta);
    }
    return entries;
}

// The layout records a removal has set back already. A paragraph that was split after a fix carries the
// same record in both parts; the object is set back once and the other copies are only taken out.
using RevertedLayout = std::set<std::tuple<IPellixChangesTracker::LayoutTarget, double, double>>;

// Sets back one run's recorded attributes of `type`; gives the classes whose record cannot be set back: the
// text has no such attribute, or the value set back would lie outside the attribute's limits (amounts that a
// script wrote). Their value is left as it is; the other entries are still reverted.
std::vector<ClassID> RevertAttributes(ITextModel* model, const IComposeScanner* scanner, const RangeData& run,
                                      const IPellixChangesTracker* tracker, ChangesType type) {
    const VessaTextStyleHelper styleHelper;
    const larchmoss::TextAttributeHelper attributeHelper;
    std::vector<ClassID> kept;
    for (const auto& [cls, delta] : EntriesOf(tracker, type)) {
        // The auto-leading record is no text attribute; reverting leading brings auto leading back itself.
        if (cls == kPellixAutoLeadingAttr) continue;
        InterfacePtr<IPMUnknown> current(scanner->QueryAttributeAt(run, cls, IID_IUNKNOWN));
        PMReal value;
        const ClassID strand = corvane::model::AttributeStrand(cls);
        if (!current || !TextAttr::GetAsReal(current, &value) || !strand.IsValid() ||
            styleHelper.ApplyPMRealTextAttrAndAdornment(
                attributeHelper, Change::Value(cls, strand, value.Get() - delta.Get()), model, run, type) != kSuccess)
            kept.push_back(cls);
    }
    return kept;
}

// Takes the entries of `classes` under `type` out of the run's tracker, leaving the text as it is, so that no
// record stays that removing changes can never take out. A class that then has no entry of either type
// forgets what the text had before its first change.
void ForgetEntries(ITextModel* model, const IComposeScanner* scanner, ClassID strand, ClassID trackerClass,
                   const RangeData& run, const std::vector<ClassID>& classes, ChangesType type) {
    AttributeBossList found;
    if (classes.empty() || scanner->QueryAttributesInRange(run.Start(), run.End(), {trackerClass}, &found) < 1) return;
    InterfacePtr<IPellixChangesTracker> old(
        static_cast<IPellixChangesTracker*>(found.QueryBossN(0, IID_IPELLIXCHANGESTRACKER)));
    InterfacePtr<IPellixChangesTracker> tracker(
        static_cast<IPellixChangesTracker*>(CreateObject(trackerClass, IID_IPELLIXCHANGESTRACKER)));
    if (!old || !tracker) return;
    const auto forgotten = [&](ClassID cls) { return std::find(classes.begin(), classes.end(), cls) != classes.end(); };
    for (ChangesType kept : {IPellixChangesTracker::kRuleFixChanges, IPellixChangesTracker::kCopyfitChanges}) {
        for (const auto& [cls, delta] : EntriesOf(old, kept))
            if (kept != type || !forgotten(cls)) tracker->IncrementAttributeChange(cls, delta, kept);
        for (const IPellixChangesTracker::LayoutChange& c : old->GetLayoutChanges(kept))
            tracker->IncrementLayoutChange(c.target, c.original, c.delta, kept, c.originalBottom);
    }
    const auto recorded = [&](ClassID cls) {
        return tracker->GetAttributeChange(cls, IPellixChangesTracker::kRuleFixChanges).Get() != 0 ||
               tracker->GetAttributeChange(cls, IPellixChangesTracker::kCopyfitChanges).Get() != 0;
    };
    for (const ClassID& cls : old->GetOriginalAttributes()) {
        IPellixChangesTracker::Original original;
        if ((recorded(cls) || !forgotten(cls)) && old->GetOriginal(cls, original)) tracker->SetOriginal(cls, original);
    }
    boost::shared_ptr<AttributeBossList> list(new AttributeBossList);
    list->ApplyAttribute(tracker);
    // A record that cannot be taken out either stays; the other runs are still handled.
    (void)larchmoss::TextAttributeHelper().ApplyTextAttributes(list, strand, model, run);
}

// The value a layout record sets its target back to: the value it had before the first change, exactly (a
// frame its very bounds), unless the target was changed since without a record; then by the recorded
// amount, which keeps that other change.
Change LayoutSetBack(const IPellixChangesTracker::LayoutChange& entry, ClassID strand, double current) {
    const double original = entry.original.Get();
    if (!RecordsHold(current, original, entry.delta.Get()))
        return Change::Layout(entry.target, strand, current - entry.delta.Get());
    Change change = Change::Layout(entry.target, strand, original);
    change.fExactBottom = entry.originalBottom.Get();
    return change;
}

// Sets back one run's recorded layout of `type` (frame heights, row keep values).
// A record whose object is gone, or that this removal has set back already, is only taken out.
void RevertLayout(ITextModel* model, ClassID strand, const RangeData& run,
                  const std::vector<IPellixChangesTracker::LayoutChange>& entries, ChangesType type,
                  RevertedLayout& reverted) {
    const VessaTextStyleHelper styleHelper;
    const larchmoss::TextAttributeHelper attributeHelper;
    for (const IPellixChangesTracker::LayoutChange& entry : entries) {
        double current = 0;
        const bool first = reverted.emplace(entry.target, entry.original.Get(), entry.delta.Get()).second;
        const Change change = first && ReadLayoutValue(model, entry.target, current)
                                  ? LayoutSetBack(entry, strand, current)
                                  : Change::ForgetLayout(entry.target, strand);
        // A record that cannot be set back stays; the other records are still handled.
        (void)styleHelper.ApplyPMRealTextAttrAndAdornment(attributeHelper, change, model, run, type);
    }
}

// Walks the runs of one attribute strand over the range and reverts the trackers of `trackerClass`.
ErrorCode RemoveFromStrand(ITextModel* model, const IStrand* strand, const IComposeScanner* scanner,
                           ClassID trackerClass, const RangeData& range, ChangesType type, RevertedLayout& reverted) {
    const ClassID strandClass = trackerClass == kPellixParaChangesAttrBoss ? kParaAttrStrandBoss : kCharAttrStrandBoss;
    for (TextIndex pos = range.Start(); pos < range.End();) {
        const int32 length = strand->GetRunLength(pos);
        if (length < 1) break;
        const RangeData run(pos, std::min(pos + length, range.End()));
        pos = run.End();
        AttributeBossList found;
        if (scanner->QueryAttributesInRange(run.Start(), run.End(), {trackerClass}, &found) < 1) continue;
        InterfacePtr<IPellixChangesTracker> tracker(
            static_cast<IPellixChangesTracker*>(found.QueryBossN(0, IID_IPELLIXCHANGESTRACKER)));
        if (!tracker) return kSuccess;
        // Read before anything changes: each application replaces the run's tracker.
        const std::vector<IPellixChangesTracker::LayoutChange> layout = tracker->GetLayoutChanges(type);
        const std::vector<ClassID> kept = RevertAttributes(model, scanner, run, tracker, type);
        RevertLayout(model, strandClass, run, layout, type, reverted);
        ForgetEntries(model, scanner, strandClass, trackerClass, run, kept, type);
    }
    return kSuccess;
}

// The parts of the range that lie in one story thread each (tracked application works within a thread).
std::vector<RangeData> ThreadPieces(const ITextModel* model, const RangeData& range) {
    std::vector<RangeData> pieces;
    for (TextIndex pos = range.Start(); pos < range.End();) {
        StoryThreadInfo thread;
        if (!model->FindStoryThread(pos, &thread) || thread.end <= pos) break;
        pieces.emplace_back(pos, std::min(thread.end, range.End()));
        pos = pieces.back().End();
    }
    return pieces;
}

}  // namespace

ErrorCode RemoveTrackedChanges(const Host::TextRange& range, std::initializer_list<ChangesType> types) {
    InterfacePtr<ITextModel> model(range.GetModel(), UseDefaultIID());
    InterfacePtr<IComposeScanner> scanner(model, UseDefaultIID());
    InterfacePtr<IStrand> characters(model ? static_cast<IStrand*>(model->QueryStrand(kCharAttrStrandBoss, IID_ISTRAND))
                                           : nullptr);
    InterfacePtr<IStrand> paragraphs(model ? static_cast<IStrand*>(model->QueryStrand(kParaAttrStrandBoss, IID_ISTRAND))
                                           : nullptr);
    if (!model || !scanner || !characters || !paragraphs) return kFailure;
    const std::vector<RangeData> pieces = ThreadPieces(model, TrackedWorkRange(model, range));
    RevertedLayout reverted;
    for (ChangesType type : types)
        for (const RangeData& piece : pieces)
            for (const auto& [strand, tracker] : {std::pair<IStrand*, ClassID>{characters, kPellixCharChangesAttrBoss},
                                                  std::pair<IStrand*, ClassID>{paragraphs, kPellixParaChangesAttrBoss}})
                if (RemoveFromStrand(model, strand, scanner, tracker, piece, type, reverted) != kSuccess)
                    return kFailure;
    return kSuccess;
}

ErrorCode RemoveChanges(const Host::TextRange& range, ChangesType type) {
    if (type == IPellixChangesTracker::kCopyfitChanges)
        return RemoveTrackedChanges(range, {IPellixChangesTracker::kCopyfitChanges});
    return RemoveTrackedChanges(range,
                                {IPellixChangesTracker::kRuleFixChanges, IPellixChangesTracker::kCopyfitChanges});
}

ErrorCode RemoveRuleFixChangesFromDoc(const IDocument* document) {
    if (!document) return kFailure;
    UIDList stories;
    if (larchmoss::Accessors().GetAllStoriesOnDocument(document, stories) != kSuccess) return kFailure;
    CmdUtils::SequenceContext sequence(kRemoveAllChangesSequenceKey);
    ErrorCode result = kSuccess;
    for (int32 i = 0; i < stories.Length(); ++i) {
        InterfacePtr<ITextModel> model(stories.GetDataBase(), stories.At(i), UseDefaultIID());
        const ErrorCode e =
            model ? RemoveTrackedChanges(Host::TextRange(model, RangeData(0, std::max(model->TotalLength(), 0))),
                                         {IPellixChangesTracker::kRuleFixChanges})
                  : kFailure;
        if (result == kSuccess) result = e;
    }
    return result;
}

IPellixChangesTracker* GetChangesTracker(const Host::TextRange& range) {
    AttributeBossList found;
    if (!FindChangeTrackers(range, &found)) return nullptr;
    auto holdsChanges = [](const IPellixChangesTracker* t) {
        return t && (!t->IsEmpty(IPellixChangesTracker::kCopyfitChanges) ||
                     !t->IsEmpty(IPellixChangesTracker::kRuleFixChanges));
    };
    // The attribute objects stay alive while the text holds them: the trackers are handed out without a
    // reference.
    InterfacePtr<IPellixChangesTracker> first(
        static_cast<IPellixChangesTracker*>(found.QueryBossN(0, IID_IPELLIXCHANGESTRACKER)));
    if (!first) return nullptr;
    if (holdsChanges(first)) return first.get();
    InterfacePtr<IPellixChangesTracker> second(
        static_cast<IPellixChangesTracker*>(found.QueryBossN(1, IID_IPELLIXCHANGESTRACKER)));
    return holdsChanges(second) ? second.get() : first.get();
}

}  // namespace corvane::model

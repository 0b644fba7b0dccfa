#include "model/tracking/VessaTextStyleHelper.h"

#include "larchmoss/TextAttributeHelper.h"
#include "model/interfaces/ModelIDs.h"
#include "model/tracking/LayoutTargets.h"

#include "cmd/ICommand.h"
#include "objmodel/ObjectModel.h"
#include "text/AttributeBossList.h"
#include "text/IComposeScanner.h"
#include "text/ITextAttr.h"
#include "text/ITextCommands.h"
#include "text/ITextModel.h"
#include "text/TextAttributeRunIterator.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

using ChangesType = VessaTextStyleHelper::ChangesType;
using Change = VessaTextStyleHelper::AttributeChangeInfo;
using AttrListPtr = boost::shared_ptr<AttributeBossList>;

constexpr double kEpsilon = 1e-8;

ClassID TrackerClassOf(ClassID strand) {
    if (strand == kParaAttrStrandBoss) return kPellixParaChangesAttrBoss;
    if (strand == kCharAttrStrandBoss) return kPellixCharChangesAttrBoss;
    return kInvalidClass;
}

// The host classes a change sets.
K2Vector<ClassID> ClassesOf(const Change& change) {
    if (change.IsLayout()) return {};
    if (change.fAttribute == kTextAttrKeepLinesTogetherBoss)
        return {kTextAttrKeepLinesTogetherBoss, kTextAttrKeepFirstLinesBoss, kTextAttrKeepLastLinesBoss};
    return {change.fAttribute};
}

// A tracker's entries with the increments that a call is about to add: the call reads the sums it will
// leave behind before anything is recorded.
class PendingTracker {
public:
    PendingTracker(const IPellixChangesTracker* tracker, ChangesType type) : fTracker(tracker), fType(type) {}
    double Get(ClassID attr) const {
        double sum = fTracker->GetAttributeChange(attr, fType).Get();
        for (const auto& [a, d] : fPending)
            if (a == attr) sum += d;
        return sum;
    }
    void Add(ClassID attr, double delta) { fPending.emplace_back(attr, delta); }
    bool HasPending() const { return !fPending.empty(); }
    // Records the increments in the tracker.
    void Commit(IPellixChangesTracker* tracker) const {
        for (const auto& [a, d] : fPending) tracker->IncrementAttributeChange(a, d, fType);
    }

private:
    const IPellixChangesTracker* fTracker;
    ChangesType fType;
    std::vector<std::pair<ClassID, double>> fPending;
};

// What a call does to one part of its run that holds one tracker.
struct PiecePlan {
    RangeData range;
    AttrListPtr attributes{new AttributeBossList};
    InterfacePtr<IPellixChangesTracker> tracker;
    // The changes of both types cancel out: the run's tracker attribute is removed rather than replaced.
    bool removeTracker = false;
    // The piece gets new attributes or a new tracker.
    bool changed = false;
    // The layout changes recorded on this piece's tracker.
    std::vector<const corvane::model::LayoutWork*> layout;
};

// Builds the attributes and the tracker of one piece. Fails (nothing is recorded) when an attribute is
// missing from the text or a value lies outside an attribute's limits.
class PiecePlanner {
public:
    PiecePlanner(const larchmoss::TextAttributeHelper& helper, ITextModel* model, IComposeScanner* scanner,
                 ClassID strand, ClassID trackerClass, ChangesType type)
        : fHelper(helper),
          fModel(model),
          fScanner(scanner),
          fStrand(strand),
          fTrackerClass(trackerClass),
          fType(type) {}

    ErrorCode Plan(const Change* changes, size_t count, PiecePlan& piece) const {
        piece.tracker.reset(
            static_cast<IPellixChangesTracker*>(CreateObject(fTrackerClass, IID_IPELLIXCHANGESTRACKER)));
        if (!piece.tracker) return kFailure;
        CopyExistingTracker(piece);
        PendingTracker pending(piece.tracker, fType);
        for (size_t i = 0; i < count; ++i)
            if (ErrorCode e = PlanChange(changes[i], piece, pending); e != kSuccess) return e;
        if (piece.attributes->IsEmpty() && piece.layout.empty()) return kSuccess;
        pending.Commit(piece.tracker);
        for (const corvane::model::LayoutWork* work : piece.layout) RecordLayout(*work, piece.tracker);
        piece.changed = true;
        const bool empty = piece.tracker->IsEmpty(IPellixChangesTracker::kRuleFixChanges) &&
                           piece.tracker->IsEmpty(IPellixChangesTracker::kCopyfitChanges);
        if (empty)
            piece.removeTracker = true;
        else
            piece.attributes->ApplyAttribute(piece.tracker);
        return kSuccess;
    }

private:
    // Adds a layout change to the tracker; a record-only change takes the target's entry out.
    void RecordLayout(const corvane::model::LayoutWork& work, IPellixChangesTracker* tracker) const {
        if (!work.recordOnly) {
            tracker->IncrementLayoutChange(work.target, work.before, work.after - work.before, fType);
            return;
        }
        for (const IPellixChangesTracker::LayoutChange& entry : tracker->GetLayoutChanges(fType))
            if (entry.target == work.target) tracker->IncrementLayoutChange(work.target, 0, -entry.delta, fType);
    }

    // The new tracker starts with every entry of the piece's tracker, of both change types.
    void CopyExistingTracker(PiecePlan& piece) const {
        AttributeBossList found;
        const RangeData& r = piece.range;
        if (fScanner->QueryAttributesInRange(r.Start(), r.End(), {fTrackerClass}, &found) != 1) return;
        InterfacePtr<IPellixChangesTracker> old(
            static_cast<IPellixChangesTracker*>(found.QueryBossN(0, IID_IPELLIXCHANGESTRACKER)));
        if (!old) return;
        for (ChangesType type : {IPellixChangesTracker::kRuleFixChanges, IPellixChangesTracker::kCopyfitChanges}) {
            auto it = old->GetIterator(type);
            while (it->HasNext()) {
                ClassID attr;
                PMReal delta;
                it->Next(&attr, &delta);
                piece.tracker->IncrementAttributeChange(attr, delta, type);
            }
            for (const IPellixChangesTracker::LayoutChange& entry : old->GetLayoutChanges(type))
                piece.tracker->IncrementLayoutChange(entry.target, entry.original, entry.delta, type);
        }
    }

    // The value of `cls` in effect over the piece; false when the text has none.
    bool Current(const RangeData& range, ClassID cls, PMReal* value) const {
        InterfacePtr<IPMUnknown> attr(fScanner->QueryAttributeAt(range, cls, IID_IUNKNOWN));
        return attr && TextAttr::GetAsReal(attr, value);
    }

    // Adds `attr` (taking over its reference) with its delta when its value differs from the text's.
    ErrorCode AddIfChanged(IPMUnknown* created, PiecePlan& piece, PendingTracker& pending) const {
        InterfacePtr<IPMUnknown> attr(created);
        PMReal current, wanted;
        if (!attr || !Current(piece.range, ::GetClass(attr), &current) || !TextAttr::GetAsReal(attr, &wanted))
            return kFailure;
        const double delta = wanted.Get() - current.Get();
        if (std::fabs(delta) < kEpsilon) return kSuccess;
        pending.Add(::GetClass(attr), delta);
        piece.attributes->ApplyAttribute(attr);
        return kSuccess;
    }

    ErrorCode PlanChange(const Change& change, PiecePlan& piece, PendingTracker& pending) const {
        // Layout changes are planned for the whole run (PlanLayoutWork).
        if (change.IsLayout()) return kSuccess;
        const ClassID cls = change.fAttribute;
        if (TextAttr::GetStrandOf(cls) != fStrand) return kFailure;
        const TextAttrClassInfo* info = TextAttr::GetHostClassInfo(cls);
        if (!info || info->kind == TextAttrClassInfo::kReal) return PlanRealChange(change, piece, pending);
        if (!change.fUseKeepFields || !IsKeepRequest(cls))
            return AddIfChanged(CreateNumeric(*info, change.fValue.Get()), piece, pending);
        // The keep records of rules.
        if (cls == kTextAttrKeepLinesTogetherBoss) {
            InterfacePtr<IPMUnknown> on(fHelper.CreateBoolTextAttr(cls));
            InterfacePtr<IPMUnknown> first(
                fHelper.CreateInt16TextAttr(kTextAttrKeepFirstLinesBoss, static_cast<int16>(change.fKeepFirstLines)));
            InterfacePtr<IPMUnknown> last(
                fHelper.CreateInt16TextAttr(kTextAttrKeepLastLinesBoss, static_cast<int16>(change.fKeepLastLines)));
            for (InterfacePtr<IPMUnknown>* attr : {&on, &first, &last})
                if (AddIfChanged(attr->forget(), piece, pending) != kSuccess) return kFailure;
            return kSuccess;
        }
        if (cls == kTextAttrKeepWithNextBoss)
            return AddIfChanged(fHelper.CreateInt16TextAttr(cls, static_cast<int16>(change.fKeepValue)), piece,
                                pending);
        if (cls == kTextAttrKeepBoss) return AddIfChanged(fHelper.CreateBoolTextAttr(cls), piece, pending);
        return AddIfChanged(fHelper.CreateInt32RowAttr(cls, change.fRowStartFlag, change.fRowStartCount,
                                                       change.fRowEndFlag, change.fRowEndCount),
                            piece, pending);
    }

    static bool IsKeepRequest(ClassID cls) {
        return cls == kTextAttrKeepLinesTogetherBoss || cls == kTextAttrKeepWithNextBoss || cls == kTextAttrKeepBoss ||
               cls == kTextAttrKeepRowsTogetherBoss;
    }

    // A boolean, 16-bit, row or grid attribute of `value` (rounded); nil outside the class's limits.
    static IPMUnknown* CreateNumeric(const TextAttrClassInfo& info, double value) {
        if (!std::isfinite(value) || value < info.minimum - kEpsilon || value > info.maximum + kEpsilon) return nullptr;
        const auto whole = static_cast<int32>(std::lround(value));
        switch (info.kind) {
        case TextAttrClassInfo::kBoolean: return TextAttr::CreateBoolean(info.cls, whole != 0 ? kTrue : kFalse);
        case TextAttrClassInfo::kInt16: return TextAttr::CreateInt16(info.cls, static_cast<int16>(whole));
        case TextAttrClassInfo::kRowInt32: return TextAttr::CreateRowInt32(info.cls, whole);
        case TextAttrClassInfo::kGrid: return TextAttr::CreateGrid(info.cls, whole);
        default: return nullptr;
        }
    }

    ErrorCode PlanRealChange(const Change& change, PiecePlan& piece, PendingTracker& pending) const {
        const ClassID cls = change.fAttribute;
        InterfacePtr<ITextAttrRealNumber> attr(
            static_cast<ITextAttrRealNumber*>(fScanner->QueryAttributeAt(piece.range, cls, IID_ITEXTATTRREALNUMBER)));
        if (!attr) return kFailure;
        double current = attr->GetRealNumber().Get();
        double value = change.fValue.Get();
        bool fromAuto = false;
        bool restorableToAuto = false;
        if (cls == kTextAttrLeadingBoss && std::fabs(current + 1) < kEpsilon) {
            PMReal automatic;
            if (fHelper.CalculateAutoLeadingValue(fModel, piece.range, automatic) != kSuccess) return kFailure;
            current = automatic.Get();
            fromAuto = true;
        } else if (cls == kTextAttrLeadingBoss) {
            restorableToAuto = std::fabs(pending.Get(kPellixAutoLeadingAttr)) >= kEpsilon;
        }
        const double delta = value - current;
        if (std::fabs(delta) < kEpsilon) return kSuccess;
        // Leading changed from auto remembers the auto value; when the changes of leading cancel out and
        // bring it back to that value, it becomes auto again and the record goes.
        if (fromAuto) pending.Add(kPellixAutoLeadingAttr, current);
        pending.Add(cls, delta);
        if (restorableToAuto && std::fabs(pending.Get(kTextAttrLeadingBoss)) < kEpsilon) {
            const double record = pending.Get(kPellixAutoLeadingAttr);
            if (std::fabs(record - value) < kEpsilon) value = -1;
            pending.Add(kPellixAutoLeadingAttr, -record);
        }
        InterfacePtr<IPMUnknown> created(fHelper.CreatePMRealTextAttr(cls, value));
        if (!created) return kFailure;
        piece.attributes->ApplyAttribute(created);
        return kSuccess;
    }

    const larchmoss::TextAttributeHelper& fHelper;
    ITextModel* fModel;
    IComposeScanner* fScanner;
    ClassID fStrand;
    ClassID fTrackerClass;
    ChangesType fType;
};

// The parts of a run over which its tracker and the values of the changed attributes do not change.
std::vector<RangeData> PiecesOf(ITextModel* model, const RangeData& run, ClassID trackerClass,
                                const VessaTextStyleHelper::AttributeChangeInfos& changes) {
    std::vector<RangeData> pieces;
    if (run.IsInsertionPoint()) return {run};
    K2Vector<ClassID> classes{trackerClass};
    for (const Change& change : changes)
        for (ClassID cls : ClassesOf(change))
            if (classes.Location(cls) < 0) classes.push_back(cls);
    for (TextAttributeRunIterator it(model, run.Start(), run.End(), classes); it; ++it)
        pieces.push_back(it.GetRunRange());
    if (pieces.empty()) pieces.push_back(run);
    return pieces;
}

// Processes the commands of a plan; the first failure ends it.
ErrorCode Execute(const larchmoss::TextAttributeHelper& helper, ClassID strand, ITextModel* model, ClassID trackerClass,
                  const std::vector<corvane::model::LayoutWork>& layout, const std::vector<PiecePlan>& plan) {
    InterfacePtr<ITextModelCmds> commands(model, UseDefaultIID());
    for (const PiecePlan& piece : plan) {
        if (!piece.changed) continue;
        if (piece.removeTracker) {
            InterfacePtr<ICommand> remove(commands
                                              ? commands->ClearOverridesCmd(piece.range.Start(), piece.range.Length(),
                                                                            K2Vector<ClassID>{trackerClass}, strand)
                                              : nullptr);
            if (!remove) return kFailure;
            if (ErrorCode e = CmdUtils::ProcessCommand(remove); e != kSuccess) return e;
        }
        if (piece.attributes->IsEmpty()) continue;
        if (ErrorCode e = helper.ApplyTextAttributes(piece.attributes, strand, model, piece.range); e != kSuccess)
            return e;
    }
    // The layout changes, made for the text, come after the text's own.
    for (const corvane::model::LayoutWork& work : layout)
        if (!work.recordOnly)
            if (ErrorCode e = corvane::model::SetLayoutValue(::GetDataBase(model), work.target, work.after);
                e != kSuccess)
                return e;
    return kSuccess;
}

// Splits the pieces so that the paragraph holding each layout change's anchor is a piece (or pieces) of its
// own: a record goes on the tracker of that paragraph only.
std::vector<RangeData> IsolateAnchors(const ITextModel* model, std::vector<RangeData> pieces,
                                      const std::vector<corvane::model::LayoutWork>& layout) {
    for (const corvane::model::LayoutWork& work : layout) {
        TextIndex start = -1;
        int32 length = 0;
        if (!model->GetParagraph(work.anchor, &start, &length)) continue;
        std::vector<RangeData> split;
        for (const RangeData& piece : pieces) {
            TextIndex at = piece.Start();
            for (TextIndex cut : {start, start + length})
                if (cut > at && cut < piece.End()) {
                    split.emplace_back(at, cut);
                    at = cut;
                }
            split.emplace_back(at, piece.End());
        }
        pieces = std::move(split);
    }
    return pieces;
}

// The piece whose tracker records a layout change made at `anchor`: the one holding it, else the first.
PiecePlan& PieceHolding(std::vector<PiecePlan>& plan, TextIndex anchor) {
    for (PiecePlan& piece : plan)
        if (anchor >= piece.range.Start() && anchor < piece.range.End()) return piece;
    return plan.front();
}

}  // namespace

ErrorCode VessaTextStyleHelper::ApplyPMRealTextAttrAndAdornment(const larchmoss::TextAttributeHelper& helper,
                                                                const AttributeChangeInfos& changes,
                                                                const ClassID& strand, ITextModel* model,
                                                                const RangeData& run, const ChangesType& type) const {
    if (!model || changes.empty()) return kFailure;
    StoryThreadInfo thread;
    if (!model->FindStoryThread(run.Start(), &thread) || run.Start() < thread.start || run.End() > thread.end)
        return kFailure;
    InterfacePtr<IComposeScanner> scanner(model, UseDefaultIID());
    const ClassID trackerClass = TrackerClassOf(strand);
    if (!scanner || !trackerClass.IsValid()) return kFailure;

    // Everything is created and checked before anything changes.
    std::vector<corvane::model::LayoutWork> layout;
    if (ErrorCode e = corvane::model::PlanLayoutWork(helper, model, run, changes, layout); e != kSuccess) return e;
    const PiecePlanner planner(helper, model, scanner, strand, trackerClass, type);
    std::vector<PiecePlan> plan;
    for (const RangeData& range : IsolateAnchors(model, PiecesOf(model, run, trackerClass, changes), layout))
        plan.emplace_back().range = range;
    for (const corvane::model::LayoutWork& work : layout) PieceHolding(plan, work.anchor).layout.push_back(&work);
    bool anyWork = false;
    for (PiecePlan& piece : plan) {
        if (ErrorCode e = planner.Plan(changes.data(), changes.size(), piece); e != kSuccess) return e;
        anyWork = anyWork || piece.changed;
    }
    if (!anyWork) return kSuccess;

    // The commands succeed or are rolled back together.
    CmdUtils::AbortableSequence sequence;
    if (ErrorCode e = Execute(helper, strand, model, trackerClass, layout, plan); e != kSuccess) return e;
    return sequence.End();
}

ErrorCode VessaTextStyleHelper::ApplyPMRealTextAttrAndAdornment(const larchmoss::TextAttributeHelper& helper,
                                                                const AttributeChangeInfo& change, ITextModel* model,
                                                                const RangeData& run, const ChangesType& type) const {
    return ApplyPMRealTextAttrAndAdornment(helper, AttributeChangeInfos{change}, change.fStrand, model, run, type);
}

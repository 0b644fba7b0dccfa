#include "model/tracking/VessaTextStyleHelper.h"

#include "larchmoss/TextAttributeHelper.h"
#include "model/interfaces/ModelIDs.h"
#include "model/tracking/LayoutTargets.h"

#include "cmd/ICommand.h"
#include "objmodel/IDataBase.h"
#include "objmodel/ObjectModel.h"
#include "text/AttributeBossList.h"
#include "text/IComposeScanner.h"
#include "text/IStrand.h"
#include "text/IStyles.h"
#include "text/ITextAttr.h"
#include "text/ITextCommands.h"
#include "text/ITextModel.h"
#include "text/TextAttributeRunIterator.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

using ChangesType = VessaTextStyleHelper::ChangesType;
using Change = VessaTextStyleHelper::AttributeChangeInfo;
using AttrListPtr = boost::shared_ptr<AttributeBossList>;

ClassID TrackerClassOf(ClassID strand) {
    if (strand == kParaAttrStrandBoss) return kPellixParaChangesAttrBoss;
    if (strand == kCharAttrStrandBoss) return kPellixCharChangesAttrBoss;
    return kInvalidClass;
}

// Adds the host classes a change sets to `classes`, each once.
void AddClassesOf(const Change& change, K2Vector<ClassID>& classes) {
    const auto add = [&classes](ClassID cls) {
        if (classes.Location(cls) < 0) classes.push_back(cls);
    };
    if (change.IsLayout()) return;
    if (change.fAttribute != kTextAttrKeepLinesTogetherBoss) {
        add(change.fAttribute);
        return;
    }
    for (ClassID cls : {kTextAttrKeepLinesTogetherBoss, kTextAttrKeepFirstLinesBoss, kTextAttrKeepLastLinesBoss})
        add(cls);
}

// A tracker's entries with the increments that a call is about to add: the call reads the sums it will
// leave behind before anything is recorded.
class PendingTracker {
public:
    // `changes`: how many changes the call makes (most add one increment, one of leading up to three).
    PendingTracker(const IPellixChangesTracker* tracker, ChangesType type, size_t changes)
        : fTracker(tracker), fType(type) {
        fPending.reserve(changes + 2);
    }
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
    AttrListPtr attributes = boost::make_shared<AttributeBossList>();
    InterfacePtr<IPellixChangesTracker> tracker;
    // The changes of both types cancel out: the run's tracker attribute is removed rather than replaced.
    bool removeTracker = false;
    // The piece gets new attributes or a new tracker.
    bool changed = false;
    // The layout changes recorded on this piece's tracker.
    std::vector<const corvane::model::LayoutWork*> layout;
    // The classes whose override the piece gives up: it follows its style for them again.
    K2Vector<ClassID> cleared;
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
        if (!piece.tracker || !fStrandAttributes) return kFailure;
        CopyExistingTracker(piece);
        PendingTracker pending(piece.tracker, fType, count);
        for (size_t i = 0; i < count; ++i)
            if (ErrorCode e = PlanChange(changes[i], piece, pending); e != kSuccess) return e;
        if (piece.attributes->IsEmpty() && piece.layout.empty() && piece.cleared.empty()) return kSuccess;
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
            tracker->IncrementLayoutChange(work.target, work.before, work.after - work.before, fType,
                                           work.beforeBottom);
            return;
        }
        for (const IPellixChangesTracker::LayoutChange& entry : tracker->GetLayoutChanges(fType))
            if (entry.target == work.target) tracker->IncrementLayoutChange(work.target, 0, -entry.delta, fType);
    }

    // The new tracker starts with every entry of the piece's tracker, of both change types. A piece has one
    // tracker or none throughout (the pieces break where it changes), so the one at its start is the piece's.
    void CopyExistingTracker(PiecePlan& piece) const {
        InterfacePtr<IPellixChangesTracker> old(static_cast<IPellixChangesTracker*>(
            fScanner->QueryAttributeAt(piece.range, fTrackerClass, IID_IPELLIXCHANGESTRACKER)));
        piece.tracker->CopyFrom(old);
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
        const ClassID cls = ::GetClass(attr);
        if (!attr || !Current(piece.range, cls, &current) || !TextAttr::GetAsReal(attr, &wanted)) return kFailure;
        const double delta = wanted.Get() - current.Get();
        if (std::fabs(delta) < PMReal::kTolerance) return kSuccess;
        const double summed = Summed(cls, piece, pending);
        KeepOriginal(cls, current.Get(), summed, piece);
        pending.Add(cls, delta);
        if (SetsBack(cls, current.Get(), current.Get(), summed, wanted.Get(), piece, pending)) return kSuccess;
        piece.attributes->ApplyAttribute(attr);
        return kSuccess;
    }

    // The change of `cls` that both change types of the piece's tracker record, pending increments included.
    double Summed(ClassID cls, const PiecePlan& piece, const PendingTracker& pending) const {
        const ChangesType other = fType == IPellixChangesTracker::kCopyfitChanges
                                      ? IPellixChangesTracker::kRuleFixChanges
                                      : IPellixChangesTracker::kCopyfitChanges;
        return pending.Get(cls) + piece.tracker->GetAttributeChange(cls, other).Get();
    }

    // Before the first change of `cls` on the piece (no entry of either type yet), the tracker keeps what
    // the piece had: its own override and its value, or none.
    void KeepOriginal(ClassID cls, double current, double summed, PiecePlan& piece) const {
        IPellixChangesTracker::Original original;
        if (std::fabs(summed) >= PMReal::kTolerance || piece.tracker->GetOriginal(cls, original)) return;
        InterfacePtr<IPMUnknown> own(fStrandAttributes->QueryOverride(piece.range.Start(), cls, IID_IUNKNOWN));
        original.overridden = own ? kTrue : kFalse;
        original.value = current;
        piece.tracker->SetOriginal(cls, original);
    }

    // When the change just added leaves no entry of `cls` in either change type, the piece gets back what it
    // had before the first change: no override of its own (then true: nothing is applied for the class), or
    // its own value, exactly (then true, with that value applied). That holds while `current` is what the
    // records say (`current` the value before this change, `effective` it with automatic leading counted as
    // the leading it gives, `summed` the entries before this change); a value changed since without a record
    // is set by the recorded amount instead (false: `wanted` is applied), keeping that other change.
    // A tracker saved before originals were kept gives the override up when `wanted` is what the style gives.
    bool SetsBack(ClassID cls, double current, double effective, double summed, double wanted, PiecePlan& piece,
                  const PendingTracker& pending) const {
        if (std::fabs(Summed(cls, piece, pending)) >= PMReal::kTolerance) return false;
        IPellixChangesTracker::Original original;
        if (!piece.tracker->GetOriginal(cls, original)) return GivesUpLegacyOverride(cls, wanted, piece);
        piece.tracker->ForgetOriginal(cls);
        const bool autoLeading =
            cls == kTextAttrLeadingBoss &&
            (std::fabs(original.value.Get() + 1) < PMReal::kTolerance || std::fabs(current + 1) < PMReal::kTolerance);
        if (!autoLeading && !corvane::model::RecordsHold(effective, original.value.Get(), summed)) return false;
        if (!original.overridden) {
            piece.cleared.push_back(cls);
            return true;
        }
        InterfacePtr<IPMUnknown> restored(Create(cls, original.value.Get()));
        if (!restored) return false;
        piece.attributes->ApplyAttribute(restored);
        return true;
    }

    // A legacy record's last change: the override goes when the value it leaves is the style's own.
    bool GivesUpLegacyOverride(ClassID cls, double wanted, PiecePlan& piece) const {
        InterfacePtr<IPMUnknown> own(fStrandAttributes->QueryOverride(piece.range.Start(), cls, IID_IUNKNOWN));
        PMReal style;
        if (!own || !StyleValue(piece.range.Start(), cls, &style) ||
            std::fabs(style.Get() - wanted) >= PMReal::kTolerance)
            return false;
        piece.cleared.push_back(cls);
        return true;
    }

    // The value the paragraph style of the text at `at` (through its based-on chain), or the document's
    // defaults, give `cls`; false when none gives one.
    bool StyleValue(TextIndex at, ClassID cls, PMReal* value) const {
        InterfacePtr<IAttributeStrand> paragraphs(
            static_cast<IAttributeStrand*>(fModel->QueryStrand(kParaAttrStrandBoss, IID_IATTRIBUTESTRAND)));
        IDataBase* db = ::GetDataBase(fModel);
        if (!paragraphs || !db) return false;
        for (UID style : StyleUtils::GetBasedOnChain(db, paragraphs->GetStyleUID(at))) {
            InterfacePtr<ITextAttributes> attrs(db, style, UseDefaultIID());
            InterfacePtr<IPMUnknown> attr(attrs ? attrs->QueryByClassID(cls, IID_IUNKNOWN) : nullptr);
            if (attr) return TextAttr::GetAsReal(attr, value);
        }
        InterfacePtr<ITextAttributes> defaults(StyleUtils::QueryDefaultTextAttributes(db));
        InterfacePtr<IPMUnknown> attr(defaults ? defaults->QueryByClassID(cls, IID_IUNKNOWN) : nullptr);
        return attr && TextAttr::GetAsReal(attr, value);
    }

    // An attribute of `cls` holding `value`; nil outside its limits.
    IPMUnknown* Create(ClassID cls, double value) const {
        const TextAttrClassInfo* info = TextAttr::GetHostClassInfo(cls);
        if (!info || info->kind == TextAttrClassInfo::kReal) return fHelper.CreatePMRealTextAttr(cls, value);
        return CreateNumeric(*info, value);
    }

    ErrorCode PlanChange(const Change& change, PiecePlan& piece, PendingTracker& pending) const {
        // Layout changes are planned for the whole run (PlanLayoutWork).
        if (change.IsLayout()) return kSuccess;
        // The changes' strands are checked once for all pieces (OnStrand).
        const ClassID cls = change.fAttribute;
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
        if (!std::isfinite(value) || value < info.minimum - PMReal::kTolerance ||
            value > info.maximum + PMReal::kTolerance)
            return nullptr;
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
        if (cls == kTextAttrLeadingBoss && std::fabs(current + 1) < PMReal::kTolerance) {
            PMReal automatic;
            if (fHelper.CalculateAutoLeadingValue(fModel, piece.range, automatic) != kSuccess) return kFailure;
            current = automatic.Get();
            fromAuto = true;
        } else if (cls == kTextAttrLeadingBoss) {
            restorableToAuto = std::fabs(pending.Get(kPellixAutoLeadingAttr)) >= PMReal::kTolerance;
        }
        const double delta = value - current;
        if (std::fabs(delta) < PMReal::kTolerance) return kSuccess;
        const double summed = Summed(cls, piece, pending);
        KeepOriginal(cls, attr->GetRealNumber().Get(), summed, piece);
        // Leading changed from auto remembers the auto value; when the changes of leading cancel out and
        // bring it back to that value, it becomes auto again and the record goes.
        if (fromAuto) pending.Add(kPellixAutoLeadingAttr, current);
        pending.Add(cls, delta);
        if (restorableToAuto && std::fabs(pending.Get(kTextAttrLeadingBoss)) < PMReal::kTolerance) {
            const double record = pending.Get(kPellixAutoLeadingAttr);
            if (std::fabs(record - value) < PMReal::kTolerance) value = -1;
            pending.Add(kPellixAutoLeadingAttr, -record);
        }
        if (SetsBack(cls, attr->GetRealNumber().Get(), current, summed, value, piece, pending)) return kSuccess;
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
    // The overrides of the strand the changes are made on.
    InterfacePtr<IAttributeStrand> fStrandAttributes{
        fModel ? static_cast<IAttributeStrand*>(fModel->QueryStrand(fStrand, IID_IATTRIBUTESTRAND)) : nullptr};
};

// Whether every change of the text (the layout changes aside) sets an attribute of `strand`.
bool OnStrand(const VessaTextStyleHelper::AttributeChangeInfos& changes, ClassID strand) {
    return std::all_of(changes.begin(), changes.end(), [strand](const Change& change) {
        return change.IsLayout() || TextAttr::GetStrandOf(change.fAttribute) == strand;
    });
}

// Whether two override lists agree on `classes`: the same classes overridden, with equal values.
bool SameOverrides(const AttributeBossList* a, const AttributeBossList* b, const K2Vector<ClassID>& classes) {
    for (ClassID cls : classes) {
        const IPMUnknown* x = a ? a->GetByClassID(cls) : nullptr;
        const IPMUnknown* y = b ? b->GetByClassID(cls) : nullptr;
        if ((x == nullptr) != (y == nullptr) || (x && !TextAttr::AreEqual(x, y))) return false;
    }
    return true;
}

// Splits a piece where the text's own overrides of `classes` change: what a run had before a change is
// kept per piece, so a piece must not join text that had an override with text that had none.
void SplitByOverrides(const IAttributeStrand* strand, const RangeData& piece, const K2Vector<ClassID>& classes,
                      std::vector<RangeData>& out) {
    TextIndex from = piece.Start();
    int32 length = 0;
    boost::shared_ptr<const AttributeBossList> current = strand->GetLocalOverrides(from, &length);
    for (TextIndex at = from + std::max(length, 1); at < piece.End(); at += std::max(length, 1)) {
        boost::shared_ptr<const AttributeBossList> next = strand->GetLocalOverrides(at, &length);
        if (SameOverrides(current.get(), next.get(), classes)) continue;
        out.emplace_back(from, at);
        from = at;
        current = std::move(next);
    }
    out.emplace_back(from, piece.End());
}

// The parts of a run over which its tracker, the values of the changed attributes and the text's own
// overrides of them do not change; for a change of leading, nor the point size and the auto-leading factor,
// so that a piece of automatic leading has one automatic value to record the change from.
std::vector<RangeData> PiecesOf(ITextModel* model, const RangeData& run, ClassID strand, ClassID trackerClass,
                                const VessaTextStyleHelper::AttributeChangeInfos& changes) {
    if (run.IsInsertionPoint()) return {run};
    K2Vector<ClassID> classes{trackerClass};
    for (const Change& change : changes) AddClassesOf(change, classes);
    const K2Vector<ClassID> walked = WithAutomaticLeadingInputs(classes);
    InterfacePtr<IAttributeStrand> overrides(
        static_cast<IAttributeStrand*>(model->QueryStrand(strand, IID_IATTRIBUTESTRAND)));
    std::vector<RangeData> pieces;
    for (TextAttributeRunIterator it(model, run.Start(), run.End(), walked); it; ++it) {
        if (overrides)
            SplitByOverrides(overrides, it.GetRunRange(), classes, pieces);
        else
            pieces.push_back(it.GetRunRange());
    }
    if (pieces.empty()) pieces.push_back(run);
    return pieces;
}

// Processes the commands of a plan; the first failure ends it.
ErrorCode Execute(const larchmoss::TextAttributeHelper& helper, ClassID strand, ITextModel* model, ClassID trackerClass,
                  const std::vector<corvane::model::LayoutWork>& layout, const std::vector<PiecePlan>& plan) {
    InterfacePtr<ITextModelCmds> commands(model, UseDefaultIID());
    for (const PiecePlan& piece : plan) {
        if (!piece.changed) continue;
        // The tracker goes when its changes cancel out; an attribute set back to no override goes too.
        K2Vector<ClassID> withTracker;
        if (piece.removeTracker) {
            withTracker = piece.cleared;
            withTracker.push_back(trackerClass);
        }
        const K2Vector<ClassID>& cleared = piece.removeTracker ? withTracker : piece.cleared;
        if (!cleared.empty()) {
            InterfacePtr<ICommand> remove(
                commands ? commands->ClearOverridesCmd(piece.range.Start(), piece.range.Length(), cleared, strand)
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
            if (ErrorCode e =
                    corvane::model::SetLayoutValue(::GetDataBase(model), work.target, work.after, work.exactBottom);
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

K2Vector<ClassID> WithAutomaticLeadingInputs(const K2Vector<ClassID>& classes) {
    K2Vector<ClassID> out = classes;
    if (classes.Location(kTextAttrLeadingBoss) >= 0)
        for (ClassID cls : {kTextAttrPointSizeBoss, kTextAttrAutoLeadingBoss})
            if (out.Location(cls) < 0) out.push_back(cls);
    return out;
}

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
    if (!OnStrand(changes, strand)) return kFailure;
    const PiecePlanner planner(helper, model, scanner, strand, trackerClass, type);
    const std::vector<RangeData> ranges =
        IsolateAnchors(model, PiecesOf(model, run, strand, trackerClass, changes), layout);
    std::vector<PiecePlan> plan(ranges.size());
    for (size_t i = 0; i < ranges.size(); ++i) plan[i].range = ranges[i];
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

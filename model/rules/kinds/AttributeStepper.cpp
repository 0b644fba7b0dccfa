#include "model/rules/kinds/AttributeStepper.h"

#include "larchmoss/Accessors.h"
#include "model/catalogue/AttributeCatalogue.h"
#include "larchmoss/TextAttributeHelper.h"
#include "model/fixengine/FixEngine.h"
#include "model/fixengine/SteppedValue.h"
#include "model/tracking/VessaTextStyleHelper.h"

#include "text/ITextModel.h"
#include "text/TextAttributeRunIterator.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

namespace corvane::model {

namespace {

using Info = IPellixRule::PellixAttributeInfo;
using Change = VessaTextStyleHelper::AttributeChangeInfo;
using Changes = K2Vector<Change>;

// The changes of one stretch of text.
struct RunChanges {
    RangeData range;
    Changes changes;
};

// A keep record's change of one keep class: the values it carries, not a step.
Change KeepChange(const Info& record, ClassID cls, ClassID strand) {
    Change change(cls, strand, 0);
    change.fKeepFirstLines = record.keepLinesStart;
    change.fKeepLastLines = record.keepLinesEnd;
    change.fKeepValue = record.keepOptionsValue;
    change.fKeepFlag1 = record.keepOptionsFirst;
    change.fKeepFlag2 = record.keepOptionsSecond;
    change.fRowStartFlag = record.keepRowsFirst;
    change.fRowStartCount = record.keepRowsFirstValue;
    change.fRowEndFlag = record.keepRowsSecond;
    change.fRowEndCount = record.keepRowsSecondValue;
    return change;
}

// Numeric moves of one attribute strand: each class moved by a record's step within that record's bounds.
struct StrandMoves {
    struct ClassMove {
        ClassID cls;
        double step;
        ChangeBounds bounds;
    };
    ClassID strand;
    K2Vector<ClassID> classes;  // each once, in the order the moves first name them
    std::vector<ClassMove> moves;
    // The classes a paragraph's runs are walked with (SteppingWalkClasses).
    K2Vector<ClassID> walked;
    // For each move, the index of its class in `classes`.
    std::vector<size_t> classIndex;
};

// The numeric moves grouped by strand, each strand's in the order given.
std::vector<StrandMoves> GroupByStrand(const std::vector<RecordStepMove>& moves, const IVessaStyle* style) {
    std::vector<StrandMoves> strands;
    for (const RecordStepMove& move : moves) {
        if (!move.record || IsKeepRecord(*move.record)) continue;
        ClassID strand;
        K2Vector<ClassID> classes;
        PMReal minimum, maximum, increment;
        (void)GetAttributeValues(*move.record, strand, classes, minimum, maximum, increment);  // always succeeds
        auto at =
            std::find_if(strands.begin(), strands.end(), [&](const StrandMoves& s) { return s.strand == strand; });
        if (at == strands.end()) at = strands.insert(strands.end(), StrandMoves{strand, {}, {}, {}, {}});
        const ChangeBounds bounds = StepBoundsOf(*move.record, style);
        for (ClassID cls : classes) {
            if (std::find(at->classes.begin(), at->classes.end(), cls) == at->classes.end()) at->classes.push_back(cls);
            at->moves.push_back({cls, move.step, bounds});
        }
    }
    for (StrandMoves& s : strands) {
        s.walked = SteppingWalkClasses(s.classes, s.strand);
        for (const StrandMoves::ClassMove& move : s.moves)
            s.classIndex.push_back(static_cast<size_t>(std::find(s.classes.begin(), s.classes.end(), move.cls) -
                                                       s.classes.begin()));
    }
    return strands;
}

// The values every run of the paragraph ends on: each run takes the moves in turn, each from the value the moves
// before it left (the run's summed change carried along, so that the style's limits hold over them all).
// `paragraph` is an element of a list of paragraphs (each walked on its own).
void NumericChanges(Paragraphs::const_iterator paragraph, const StrandMoves& strand, std::vector<RunChanges>& out) {
    InterfacePtr<ITextModel> model(paragraph->GetModel(), UseDefaultIID());
    // The tracker is walked with the classes (strand.walked): each run's summed change is its own; so are the point
    // size and the auto-leading factor for leading: each run's automatic leading is its own.
    const ClassID trackerClass = ChangesTrackerClassOf(strand.strand);
    std::vector<std::optional<HeldValue>> held(strand.classes.size());
    for (TextAttributeRunIterator run(paragraph, std::next(paragraph), strand.walked.begin(), strand.walked.end()); run;
         ++run) {
        for (size_t i = 0; i < held.size(); ++i) {
            HeldValue value;
            held[i].reset();
            if (HeldValueOf(run, strand.classes[i], trackerClass, model, value) == kSuccess) held[i] = value;
        }
        for (size_t m = 0; m < strand.moves.size(); ++m) {
            const StrandMoves::ClassMove& move = strand.moves[m];
            const size_t i = strand.classIndex[m];
            if (!held[i]) continue;
            const double value = SteppedFrom(*held[i], move.step, move.bounds);
            held[i]->tracked += value - held[i]->value;
            held[i]->value = value;
        }
        RunChanges stretch{run.GetRunRange(), {}};
        stretch.changes.reserve(held.size());
        for (size_t i = 0; i < held.size(); ++i)
            if (held[i]) stretch.changes.emplace_back(strand.classes[i], strand.strand, held[i]->value);
        if (!stretch.changes.empty()) out.push_back(std::move(stretch));
    }
}

// Changes of one record: the same classes in the same order, so equal values make equal changes.
bool SameValues(const Changes& a, const Changes& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].fAttribute != b[i].fAttribute || a[i].fValue != b[i].fValue) return false;
    return true;
}

// Joins a stretch to the one before when it follows on directly with the same values within one thread of
// the story (`threadStart` is where the thread of `next` starts): one application then changes both. A change
// is applied within one thread, so a stretch running on into the next thread (the primary text into its
// footnotes) would be refused whole and leave all of its text as it was.
void Add(std::vector<RunChanges>& stretches, RunChanges&& next, TextIndex threadStart) {
    if (!stretches.empty() && stretches.back().range.End() == next.range.Start() && next.range.Start() > threadStart &&
        SameValues(stretches.back().changes, next.changes)) {
        stretches.back().range = RangeData(stretches.back().range.Start(), next.range.End());
        return;
    }
    stretches.push_back(std::move(next));
}

// The changes that one record makes to one paragraph (an element of a list of paragraphs).
std::vector<RunChanges> ChangesOf(const Info& record, const K2Vector<ClassID>& classes, ClassID strand,
                                  const std::vector<StrandMoves>& numeric, Paragraphs::const_iterator paragraph) {
    std::vector<RunChanges> out;
    if (IsKeepRecord(record)) {
        RunChanges whole{paragraph->GetRange(), {}};
        for (ClassID cls : classes) whole.changes.push_back(KeepChange(record, cls, strand));
        out.push_back(std::move(whole));
    } else {
        for (const StrandMoves& moves : numeric) NumericChanges(paragraph, moves, out);
    }
    return out;
}

// Where the thread of `paragraph` starts; `thread` is the thread of the paragraph asked about last.
TextIndex ThreadStartOf(ITextModel* model, const Host::TextRange& paragraph, StoryThreadInfo& thread) {
    if (paragraph.Start() < thread.start || paragraph.Start() >= thread.end)
        if (!model->FindStoryThread(paragraph.Start(), &thread)) thread = StoryThreadInfo();
    return thread.start;
}

void Apply(ITextModel* model, ClassID strand, const std::vector<RunChanges>& stretches) {
    const VessaTextStyleHelper styleHelper;
    const larchmoss::TextAttributeHelper attributeHelper;
    for (const RunChanges& stretch : stretches) {
        // A stretch that refuses its values keeps them; the rule's test after the step judges the text as it is.
        (void)styleHelper.ApplyPMRealTextAttrAndAdornment(attributeHelper, stretch.changes, strand, model,
                                                          stretch.range, IPellixChangesTracker::kRuleFixChanges);
    }
}

}  // namespace

bool IsKeepRecord(const Info& record) {
    return record.kind == IPellixRule::KeepLinesTogether || record.kind == IPellixRule::KeepOptions ||
           record.kind == IPellixRule::KeepRowsTogether;
}

double RecordStep(const Info& record) {
    ClassID strand;
    K2Vector<ClassID> classes;
    PMReal minimum, maximum, increment;
    (void)GetAttributeValues(record, strand, classes, minimum, maximum, increment);  // always succeeds
    if (classes.empty() || IsKeepRecord(record)) return 0.0;
    // A finer record is stepped as one of kMostRecordSteps steps over the same range (a record whose steps
    // are its increment, space between footnotes, keeps its own).
    const AttributeKind* kind = FindAttributeKind(record.kind);
    if (kind && kind->limits == LimitReading::kScaled && record.steps.Get() > kMostRecordSteps)
        return (maximum.Get() - minimum.Get()) / kMostRecordSteps;
    return increment.Get();
}

std::optional<bool> StepRecord(const Info& record, const IVessaStyle* style, double step, const Paragraphs& given,
                               const FixedTest& testAfterEach) {
    ClassID strand;
    K2Vector<ClassID> classes;
    PMReal minimum, maximum, increment;
    (void)GetAttributeValues(record, strand, classes, minimum, maximum, increment);  // always succeeds
    if (classes.empty() || given.empty()) return std::nullopt;
    InterfacePtr<ITextModel> model(given.front().GetModel(), UseDefaultIID());
    const Paragraphs paragraphs = larchmoss::WithThreadEnds(given);
    const std::vector<StrandMoves> numeric = GroupByStrand({{&record, step}}, style);
    std::vector<RunChanges> pending;
    std::optional<bool> answer;
    StoryThreadInfo thread;  // the thread of the paragraph stepped last
    for (auto paragraph = paragraphs.begin(); paragraph != paragraphs.end(); ++paragraph) {
        if (!model || paragraph->GetModel() != paragraphs.front().GetModel()) continue;
        const TextIndex threadStart = ThreadStartOf(model, *paragraph, thread);
        for (RunChanges& stretch : ChangesOf(record, classes, strand, numeric, paragraph))
            Add(pending, std::move(stretch), threadStart);
        if (!testAfterEach) continue;
        Apply(model, strand, pending);
        pending.clear();
        answer = testAfterEach();
        if (*answer) return answer;
    }
    Apply(model, strand, pending);
    return answer;
}

void StepRecordsTogether(const std::vector<RecordStepMove>& moves, const IVessaStyle* style, const Paragraphs& given) {
    if (given.empty()) return;
    InterfacePtr<ITextModel> model(given.front().GetModel(), UseDefaultIID());
    if (!model) return;
    const Paragraphs paragraphs = larchmoss::WithThreadEnds(given);
    // A keep record sets the values it carries: it takes no part in the numeric moves' sums.
    for (const RecordStepMove& move : moves)
        if (move.record && IsKeepRecord(*move.record)) (void)StepRecord(*move.record, style, move.step, paragraphs);
    // Each strand's text is walked once and every stretch changed once.
    for (const StrandMoves& strand : GroupByStrand(moves, style)) {
        std::vector<RunChanges> pending;
        std::vector<RunChanges> changes;  // a paragraph's, one after the other
        StoryThreadInfo thread;
        for (auto paragraph = paragraphs.begin(); paragraph != paragraphs.end(); ++paragraph) {
            if (paragraph->GetModel() != paragraphs.front().GetModel()) continue;
            const TextIndex threadStart = ThreadStartOf(model, *paragraph, thread);
            changes.clear();
            NumericChanges(paragraph, strand, changes);
            for (RunChanges& stretch : changes) Add(pending, std::move(stretch), threadStart);
        }
        Apply(model, strand.strand, pending);
    }
}

Paragraphs WithoutEdgeSpacing(const Info& record, const Paragraphs& paragraphs, const Host::TextRange& ruleRange) {
    Paragraphs kept = paragraphs;
    if (kept.empty()) return kept;
    const TextIndex ruleStart = ruleRange.IsValid() ? ruleRange.Start() : -1;
    const TextIndex ruleEnd = ruleRange.IsValid() ? ruleRange.End() : -1;
    if (record.kind == IPellixRule::SpaceAfter && !(kept.back().End() < ruleEnd)) kept.pop_back();
    if (!kept.empty() && record.kind == IPellixRule::SpaceBefore && !(ruleStart < kept.front().Start()))
        kept.erase(kept.begin());
    return kept;
}

}  // namespace corvane::model

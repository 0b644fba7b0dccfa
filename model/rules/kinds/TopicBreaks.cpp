/*
 * Decides whether a column break cuts a list entry off from its topic, and whether the rule's
 * options excuse that. The widow and orphan tests first require the entry and its neighbouring
 * entry to sit in different parcels. They then classify the break by the levels the caller's
 * levelOf gives, and count the entry's composed lines for the excuse check. FindUnexcusedTopic
 * runs the widow test, then the orphan test.
 */
#include "model/rules/kinds/TopicBreaks.h"

#include "model/catalogue/RuleOptions.h"
#include "model/rules/kinds/RuleKindSupport.h"

#include "larchmoss/TextLayoutHelper.h"

#include "layout/ILayoutUtils.h"
#include "text/ITextModel.h"

#include <cmath>

namespace corvane::model {

namespace {

bool Same(double a, double b) { return std::fabs(a - b) < PMReal::kTolerance; }

// A neighbouring paragraph with its level; level -1 for none.
struct Neighbour {
    RangeData text;
    double level = -1;
};

// A paragraph start below 0 means there is no paragraph, so the level stays -1. levelOf can also
// give below 0 for a paragraph that is no entry, so callers treat any negative level as no entry
// neighbour.
Neighbour NeighbourAt(const ITextModel* model, TextIndex index, const EntryLevel& levelOf) {
    Neighbour n;
    n.text = ParagraphAround(model, index);
    if (n.text.Start() >= 0) n.level = levelOf(n.text.Start());
    return n;
}

// Leaves lines at 0 when the entry is invalid or empty or cannot be counted, and only a line
// threshold of 0 or less excuses such a topic.
void CountLines(const Host::TextRange& entry, Topic& topic) {
    InterfacePtr<ITextModel> model(entry.GetModel(), UseDefaultIID());
    int32 lines = 0;
    if (entry.IsValid() && entry.Length() > 0 &&
        larchmoss::TextLayoutHelper().GetNumberLinesInRange(model, entry.GetRange(), &lines, kTrue) == kSuccess)
        topic.lines = lines;
}

// The option's level kind: any other text than the two keys matches no topic.
ParagraphLevel LevelKindOption(const RuleOptions& options) {
    const PMString kind = options.Get(kExcusedTopicLevelOption);
    if (kind == PMString("0x10BA00kWidowOrphanAnyParaLevelStringKey")) return ParagraphLevel::kAny;
    if (kind == PMString("0x10BA00kWidowOrphanSameParaLevelStringKey")) return ParagraphLevel::kSame;
    return ParagraphLevel::kNone;
}

// A found topic is always kAny or kSame, so the kNone option excuses nothing. Example: a threshold
// of 2 with kind kSame excuses a same-level topic whose entry is composed on 2 lines, but not one
// on 1 line.
bool Excused(const Topic& topic, const RuleOptions& options) {
    if (!options.Get(kTopicsExcusedOption)) return false;
    // Lines missing: every topic of the kind is excused; stored as another type: two lines.
    const double lines = options.Has(kExcusedTopicLinesOption) ? options.Get(kExcusedTopicLinesOption) : 0;
    return LevelKindOption(options) == topic.kind && topic.lines + PMReal::kTolerance >= lines;
}

}  // namespace

Topic FindWidowTopic(const Host::TextRange& entry, const EntryLevel& levelOf) {
    Topic topic;
    InterfacePtr<ITextModel> model(entry.GetModel(), UseDefaultIID());
    const ParcelKey here = entry.IsValid() ? ParcelAt(model, entry.Start()) : ParcelKey();
    if (!here.IsValid()) return topic;
    const Neighbour previous = NeighbourAt(model, entry.Start() - 1, levelOf);
    // The previous paragraph must be an entry whose last character lies in another parcel than the
    // entry's start, so that a column break falls between them.
    const ParcelKey previousEnd = previous.level >= 0 ? ParcelAt(model, previous.text.End() - 1) : ParcelKey();
    if (!previousEnd.IsValid() || previousEnd == here) return topic;
    const Neighbour next = NeighbourAt(model, entry.End(), levelOf);
    if (next.text.Start() < 0) return topic;
    const bool nextComposed = ParcelAt(model, next.text.End() - 1).IsValid();
    const double level = levelOf(entry.Start());
    // Example with levels: previous 2, entry 2, next 1 gives kSame; previous 1, entry 2 gives
    // kAny; previous 2, entry 2, next 2 gives no topic. An entry whose own level is below 0
    // matches neither, because the previous level is 0 or more here.
    if (Same(previous.level, level) && nextComposed && next.level >= 0 && !Same(next.level, level))
        topic.kind = ParagraphLevel::kSame;
    else if (previous.level < level - PMReal::kTolerance)
        topic.kind = ParagraphLevel::kAny;
    else
        return topic;
    topic.found = true;
    CountLines(entry, topic);
    return topic;
}

Topic FindOrphanTopic(const Host::TextRange& entry, const EntryLevel& levelOf) {
    Topic topic;
    InterfacePtr<ITextModel> model(entry.GetModel(), UseDefaultIID());
    const ParcelKey hereEnd = entry.IsValid() && entry.Length() > 0 ? ParcelAt(model, entry.End() - 1) : ParcelKey();
    if (!hereEnd.IsValid()) return topic;
    const Neighbour next = NeighbourAt(model, entry.End(), levelOf);
    const ParcelKey nextStart = next.level >= 0 ? ParcelAt(model, next.text.Start()) : ParcelKey();
    // The next paragraph must be an entry that starts in another parcel than the one where this
    // entry ends.
    if (!nextStart.IsValid() || nextStart == hereEnd) return topic;
    const Neighbour previous = NeighbourAt(model, entry.Start() - 1, levelOf);
    if (previous.level < 0) return topic;
    const double level = levelOf(entry.Start());
    // Example with levels: entry 1, next 2 gives kAny; previous 1, entry 2, next 2 gives kSame;
    // previous 2, entry 2, next 2 gives no topic.
    if (next.level > level + PMReal::kTolerance)
        topic.kind = ParagraphLevel::kAny;
    else if (Same(next.level, level) && !Same(previous.level, level))
        topic.kind = ParagraphLevel::kSame;
    else
        return topic;
    topic.found = true;
    CountLines(entry, topic);
    return topic;
}

// When both tests find a topic, the orphan's verdict replaces the widow's and `widow` ends false.
// So an unexcused widow together with an excused orphan yields no violation.
bool FindUnexcusedTopic(const Host::TextRange& entry, const EntryLevel& levelOf, const RuleOptions& options,
                        bool& widow) {
    bool violation = false;
    if (const Topic widowed = FindWidowTopic(entry, levelOf); widowed.found) {
        widow = true;
        if (Excused(widowed, options)) return false;
        violation = true;
    }
    if (const Topic orphaned = FindOrphanTopic(entry, levelOf); orphaned.found) {
        widow = false;
        violation = !Excused(orphaned, options);
    }
    return violation;
}

}  // namespace corvane::model

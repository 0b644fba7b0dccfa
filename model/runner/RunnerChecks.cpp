// Asking a style's rules about ranges, and the batch searches: every paragraph, column and story of a range,
// a story or the document, collected in the all-violations list (and fixed as found, for find-and-fix).
#include "model/runner/PellixRuleRunner.h"

#include "model/interfaces/IPellixPreferences.h"
#include "model/interfaces/IPellixRunnerProgress.h"
#include "model/interfaces/IVessaStyle.h"
#include "model/storytext/StoryText.h"

#include "cmd/ICommand.h"
#include "db/IDocument.h"
#include "larchmoss/Accessors.h"
#include "larchmoss/TextLayoutHelper.h"
#include "layout/ILayoutUtils.h"
#include "layout/IParcel.h"
#include "layout/ITextFrame.h"

#include <algorithm>
#include <vector>

using namespace corvane::model;

namespace {

// The text end of a parcel; -1 for an unknown key. Overset text starts where the last parcel's text ends, so
// it never cuts a parcel short: the overset start is not read, since that would compose the whole thread
// after every repair.
TextIndex ParcelEnd(const ITextParcelList* textParcels, ParcelKey key) {
    const RangeData text = textParcels->GetParcelTextRange(key);
    return text.Start() < 0 ? -1 : text.End();
}

}  // namespace

void PellixRuleRunner::checkRuleViolations(IVessaStyle* style, RuleCategory category, int16& found,
                                           const Host::TextRange& range, int16 fixAtOnce, int16 intoAllViolations) {
    found = kFalse;
    FindResults& target = intoAllViolations ? fAll : fToFix;
    FindResults fixNow;
    const int32 count = style ? style->GetPellixRuleCount() : 0;
    for (int32 i = 0; i < count && IsUsable(range); ++i) {
        InterfacePtr<IPellixRule> rule(style->QueryNthPellixRule(i));
        if (!rule) break;
        if (rule->GetCategory() != category || !rule->IsRangeValid(range)) continue;
        PMString violation, recommendedFix;
        RangeData examined;
        if (rule->IsFixed(range, &violation, &recommendedFix, &examined)) continue;
        found = kTrue;
        addFindResults(target, ::GetClass(rule), range, rule, violation, recommendedFix);
        if (fixAtOnce) addFindResults(fixNow, ::GetClass(rule), range, rule, violation, recommendedFix);
    }
    for (const PellixFindResult& result : fixNow) executeOrDefer(result);
}

ErrorCode PellixRuleRunner::checkAllRuleViolations(IVessaStyle* style, const Host::TextRange& range, int16 fixAtOnce) {
    if (!style || !IsUsable(range)) return kFailure;
    const int32 count = style->GetPellixRuleCount();
    if (count == 0) return kPellixStyleContainsNoRules;
    if (count < 0) return kFailure;
    // Each category is walked once, in the order in which the style's rules first name it: a walk asks all
    // rules of its category, so a second walk would only find the same violations again.
    std::vector<RuleCategory> order;
    for (int32 i = 0; i < count; ++i) {
        InterfacePtr<IPellixRule> rule(style->QueryNthPellixRule(i));
        const RuleCategory category = rule ? rule->GetCategory() : IPellixRule::kNoRuleCategory;
        if (category < IPellixRule::kParagraphRule || category > IPellixRule::kStoryRule) continue;
        if (std::find(order.begin(), order.end(), category) == order.end()) order.push_back(category);
    }
    const auto named = [&](RuleCategory category) { return std::find(order.begin(), order.end(), category); };
    // A search that fixes what it finds walks paragraphs and columns together, in reading order: a repair
    // leaves what it changes ahead of it to the walk, which must then still be coming that way. Walked one
    // after the other, a column repair would change paragraphs that their walk had passed (every column
    // after it, in a long story), and only a further look would see what it left there.
    const bool together = fixAtOnce && named(IPellixRule::kParagraphRule) != order.end() &&
                          named(IPellixRule::kColumnRule) != order.end();
    const bool paragraphsFirst = named(IPellixRule::kParagraphRule) < named(IPellixRule::kColumnRule);
    for (const RuleCategory category : order) {
        ErrorCode result = kSuccess;
        if (together && category != IPellixRule::kStoryRule) {
            if ((category == IPellixRule::kParagraphRule) != paragraphsFirst) continue;  // walked with the other
            ParagraphWalk paragraphs{*this, style, range, fixAtOnce, paragraphsFirst};
            result = checkColumnRuleViolations(style, range, fixAtOnce, &paragraphs);
            if (const ErrorCode rest = paragraphs.Through(range.End()); result == kSuccess) result = rest;
        } else if (category == IPellixRule::kParagraphRule) {
            result = checkParagraphRuleViolations(style, range, fixAtOnce);
        } else if (category == IPellixRule::kColumnRule) {
            result = checkColumnRuleViolations(style, range, fixAtOnce);
        } else {
            result = checkStoryRuleViolations(style, range, fixAtOnce);
        }
        if (result != kSuccess) return result;
    }
    return kSuccess;
}

ErrorCode PellixRuleRunner::ParagraphWalk::Through(TextIndex limit) {
    if (next >= range.End() || next >= limit) return kSuccess;
    // Fixing changes attributes only, so the paragraphs of the range keep their places while the walk goes.
    return larchmoss::Accessors().getParagraphsInRange(
        Host::TextRange(range.GetModel(), RangeData(next, range.End())), [&](const Host::TextRange& paragraph, UID) {
            if (paragraph.Start() >= limit) return false;
            int16 found = kFalse;
            runner.checkRuleViolations(style, IPellixRule::kParagraphRule, found, paragraph, fixAtOnce, kTrue);
            next = paragraph.End();
            return true;
        });
}

ErrorCode PellixRuleRunner::checkParagraphRuleViolations(IVessaStyle* style, const Host::TextRange& range,
                                                         int16 fixAtOnce) {
    if (!style || !IsUsable(range)) return kFailure;
    ParagraphWalk paragraphs{*this, style, range, fixAtOnce};
    return paragraphs.Through(range.End());
}

ErrorCode PellixRuleRunner::checkColumnRuleViolations(IVessaStyle* style, const Host::TextRange& range,
                                                      int16 fixAtOnce, ParagraphWalk* paragraphs) {
    InterfacePtr<ITextModel> model = ModelOf(range);
    if (!style || !IsUsable(range) || !model) return kFailure;
    const larchmoss::TextLayoutHelper layout;
    // Every step moves `position` forward, so the walk ends even where a parcel holds no text past it.
    for (TextIndex position = range.Start(); position < range.End();) {
        InterfacePtr<ITextParcelList> textParcels(LayoutUtils::QueryTextParcelList(model, position));
        InterfacePtr<IParcelList> parcels(textParcels, UseDefaultIID());
        if (!textParcels || !parcels) break;
        ParcelKey key = textParcels->GetParcelContaining(position);
        if (!key.IsValid()) {
            // Overset text: the next thread may hold composed text again.
            const TextIndex threadEnd = textParcels->GetTextRange().End();
            if (threadEnd <= position) break;
            position = threadEnd;
            continue;
        }
        const int32 place = parcels->GetParcelIndex(key);
        if (paragraphs && paragraphs->first) {
            // The paragraphs that start in the column first; the column is then judged as they leave it.
            (void)paragraphs->Through(ParcelEnd(textParcels, key));  // a failure shows again at the end
            key = parcels->GetParcelKey(place);
            if (!key.IsValid()) break;
        }
        if (layout.RecomposeParcel(textParcels, key) != kSuccess) break;
        key = parcels->GetParcelKey(place);
        const TextIndex end = ParcelEnd(textParcels, key);
        if (end <= position) {
            const TextIndex next = textParcels->GetParcelTextStart(textParcels->GetNextParcelKey(key));
            if (next <= position) break;
            position = next;
            continue;
        }
        // The whole column, also where the range starts within it, as the step search gives it.
        const TextIndex parcelStart = textParcels->GetParcelTextStart(key);
        const TextIndex start = parcelStart >= 0 ? std::min(parcelStart, position) : position;
        int16 found = kFalse;
        checkRuleViolations(style, IPellixRule::kColumnRule, found,
                            WithoutThreadEnd(Host::TextRange(model, RangeData(start, end))), fixAtOnce, kTrue);
        // A repair can move text between columns: go on from where this column ends now.
        const TextIndex endNow = fixAtOnce ? ParcelEnd(textParcels, parcels->GetParcelKey(place)) : end;
        position = endNow > position ? endNow : end;
        if (paragraphs && !paragraphs->first) (void)paragraphs->Through(position);  // a failure shows again at the end
    }
    return kSuccess;
}

ErrorCode PellixRuleRunner::checkStoryRuleViolations(IVessaStyle* style, const Host::TextRange& range,
                                                     int16 fixAtOnce) {
    InterfacePtr<ITextModel> model = ModelOf(range);
    if (!model) return kSuccess;
    // A story rule judges the story as a whole: it is asked once, about the story's primary text, never about
    // each of its footnotes and table cells.
    if (range.Start() >= model->GetPrimaryStoryThreadSpan()) return kSuccess;
    TextIndex threadStart = -1;
    const TextIndex last = LastVisibleIndex(model, range.Start(), threadStart);
    // A story whose frames show none of its text (its first character does not fit) is asked about as well:
    // it is the story that fits its frames least. (Its frames are looked up only then.)
    const auto hasFrames = [&model] {
        InterfacePtr<IFrameList> frames(LayoutUtils::QueryFrameList(model));
        return frames && frames->GetFrameCount() > 0;
    };
    const bool showsNone = last < 0 && threadStart >= 0 && hasFrames();
    // Story rules are asked only about a range that reaches an end of its visible thread.
    StoryThreadInfo thread;
    if ((last < 0 && !showsNone) || (range.End() < last && range.Start() > threadStart) ||
        !ThreadAt(model, range.Start(), &thread))
        return kSuccess;
    // Asked about the whole thread whatever part of it the range holds, so that a violation has the one range
    // the step search gives it in every scope.
    int16 found = kFalse;
    checkRuleViolations(style, IPellixRule::kStoryRule, found,
                        WithoutThreadEnd(Host::TextRange(model, RangeData(thread.start, thread.end))), fixAtOnce, kTrue);
    return kSuccess;
}

ErrorCode PellixRuleRunner::findRuleViolationsInDocument(IVessaStyle* style, int16 fix, int16 notify) {
    if (!style) return kFailure;
    fAll.clear();
    if (fix) fLeft.clear();
    InterfacePtr<IDocument> document(this, UseDefaultIID());
    UIDList stories;
    if (!document || larchmoss::Accessors().GetAllStoriesOnDocument(document, stories) != kSuccess) return kFailure;
    InterfacePtr<IPellixPreferences> preferences(QuerySearchPreferences(::GetDataBase(this)));
    if (!preferences) return kFailure;
    const bool16 includeMasters = preferences->getStatusOfIncludeMasterPages();
    if (!stories.IsEmpty() && !stories.GetDataBase()) return kFailure;
    // The search's outcome is its first failure; every story it can read is searched whatever came before, and
    // a document with nothing to search is searched successfully.
    ErrorCode result = kSuccess;
    std::vector<InterfacePtr<ITextModel>> searched;
    for (int32 k = 0; k < stories.Length(); ++k) {
        InterfacePtr<ITextModel> model(stories.GetRef(k), UseDefaultIID());
        if (!model) {
            result = kFailure;  // a story that cannot be read leaves the search incomplete
            continue;
        }
        if (includeMasters || !IsMasterPageStory(model)) searched.push_back(std::move(model));
    }
    InterfacePtr<const IPellixRunnerProgress> progress(this, UseDefaultIID());
    const int32 total = Count(searched);
    if (progress) progress->Report(0, total);
    for (int32 done = 0; done < total;) {
        ITextModel* model = searched[static_cast<size_t>(done)];
        const ErrorCode story =
            fix ? fixUntilSettled([&](int16 fixing) { return checkStoryOfDocument(style, model, fixing); }, &fLeft)
                : checkStoryOfDocument(style, model, fix);
        if (result == kSuccess) result = story;
        if (progress) progress->Report(++done, total);
    }
    keepInReadingOrder();
    if (fix) arrangeInReadingOrder(ReadingOrder(document, &fStoryListIndex), fLeft);
    if (notify == 1 && result == kSuccess) result = notifyRuleRunnerChange();
    return result;
}

ErrorCode PellixRuleRunner::checkStoryOfDocument(IVessaStyle* style, ITextModel* model, int16 fix) {
    // The footnotes' and tables' own outcome does not decide the search's.
    (void)checkAllRuleViolationsInFootnotesAndTables(style, model, fix);
    const int32 span = model->GetPrimaryStoryThreadSpan();
    return checkAllRuleViolations(style, Host::TextRange(model, RangeData(0, std::max(span - 1, 0))), fix);
}

ErrorCode PellixRuleRunner::checkAllRuleViolationsInFootnotesAndTables(IVessaStyle* style, ITextModel* model,
                                                                       int16 fix) {
    InterfacePtr<IPellixPreferences> preferences(QuerySearchPreferences(::GetDataBase(model)));
    if (!preferences || !model) return kFailure;
    const bool16 footnotes = preferences->getStatusOfIncludeFootNotes();
    const bool16 tables = preferences->getStatusOfIsIncludeTables();
    ErrorCode result = kFailure;
    StoryThreadInfo thread;
    for (TextIndex position = model->GetPrimaryStoryThreadSpan(); position < model->TotalLength();
         position = thread.end) {
        if (!ThreadAt(model, position, &thread) || thread.end <= position) break;
        const TextKind kind = KindOfText(model, position);
        if (!(kind == TextKind::kFootnote && footnotes) && !(kind == TextKind::kTableCell && tables)) continue;
        result = checkAllRuleViolations(
            style, WithoutThreadEnd(Host::TextRange(model, RangeData(thread.start, thread.end))), fix);
        if (result != kSuccess) break;
    }
    return result;
}

ErrorCode PellixRuleRunner::findRuleViolationsInRange(Host::TextRange range, IVessaStyle* style, int16 fix,
                                                      int16 notify) {
    fToFix.clear();
    clearFixResultsIfDue();
    if (!range.IsValid() || range.Start() == range.End()) {
        InterfacePtr<ITextModel> model = ModelOf(range);
        if (!model) return kFailure;
        range = ParagraphAt(model, StartOf(range));
    }
    ErrorCode result = checkAllRuleViolations(style, range, fix);
    SetLastCheckedRange(range);
    keepInReadingOrder();
    if (notify == 1 && result == kSuccess) result = notifyRuleRunnerChange();
    return result;
}

ErrorCode PellixRuleRunner::FindAllRuleViolationsInRange(Host::TextRange range, IVessaStyle* style, int16 notify) {
    return ErrorUtils::CatchingExceptions([&] {
        CmdUtils::SequenceContext sequence(PMString("0xBA400kFindAllPellixRuleViolationsSequenceKey"));
        return findRuleViolationsInRange(range, style, kFalse, notify);
    });
}

ErrorCode PellixRuleRunner::FindAllRuleViolationsInDocument(IVessaStyle* style, int16 notify) {
    return ErrorUtils::CatchingExceptions([&] {
        CmdUtils::SequenceContext sequence(PMString("0xBA400kFindAllPellixRuleViolationsSequenceKey"));
        return findRuleViolationsInDocument(style, kFalse, notify);
    });
}

ErrorCode PellixRuleRunner::FindRuleViolationsInRange(IVessaStyle* style, Scope scope, Host::TextRange& range) {
    InterfacePtr<ITextModel> model = ModelOf(range);
    if (!style || !IsUsable(range) || !model) return kFailure;
    if (scope != kStoryScope && scope != kEndOfStoryScope && scope != kSelectionScope) return kFailure;
    fAll.clear();
    if (scope != kSelectionScope) {
        range = ThreadRangeFrom(model, range.Start(), scope == kStoryScope);
        if (!range.IsValid()) return kFailure;
    }
    const ErrorCode result = checkAllRuleViolations(style, range, kFalse);
    keepInReadingOrder();
    return result;
}

void PellixRuleRunner::refreshStoryFrom(IVessaStyle* style, const Host::TextRange& range, TextIndex start) {
    InterfacePtr<ITextModel> model = ModelOf(range);
    if (!model || !range.IsValid()) return;
    start = std::max<TextIndex>(start, 0);
    const TextIndex end = std::max(model->GetPrimaryStoryThreadSpan() - 1, start);
    // The refresh fills the list shown to the user; its own outcome is not the search's.
    (void)checkAllRuleViolations(style, Host::TextRange(model, RangeData(start, end)), kFalse);
}

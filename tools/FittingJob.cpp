#include "FittingJob.h"

#include "draw/LayoutWalk.h"
#include "layout/ILayoutUtils.h"
#include "layout/IParcel.h"
#include "layout/IHierarchy.h"
#include "layout/ISpread.h"
#include "layout/ITextFrame.h"
#include "model/interfaces/IPellixPrivateUtils.h"
#include "model/interfaces/IPellixRule.h"
#include "model/interfaces/IPellixRuleRunner.h"
#include "model/interfaces/IPellixRunnerProgress.h"
#include "model/interfaces/IVessaStyle.h"
#include "model/interfaces/IVessaStyleNameTable.h"
#include "model/interfaces/ModelIDs.h"
#include "model/interfaces/ViolationPlace.h"

#include "base/Utf8.h"
#include "db/IDocument.h"
#include "objmodel/IDataBase.h"
#include "objmodel/Utils.h"
#include "text/IStoryList.h"
#include "text/IStrand.h"
#include "text/ITextModel.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <set>
#include <tuple>
#include <unordered_map>

namespace corvane::tools {
namespace {

std::string Translated(PMString text) {
    text.Translate();
    return text.GetString();
}

bool SameIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

InterfacePtr<IVessaStyleNameTable> StyleTableOf(IDataBase* db) {
    InterfacePtr<IDocument> document(db, db->GetRootUID(), UseDefaultIID());
    return InterfacePtr<IVessaStyleNameTable>(document ? document->GetDocWorkSpace() : UIDRef(), UseDefaultIID());
}

// Where the runner's findings lie: page numbers, story numbers, and the rules of the style by kind.
class Placer {
public:
    Placer(IDataBase* db, IVessaStyle* style) : fDB(db) {
        int32 number = 0;
        for (const host::draw::PageInfo& page : host::draw::CollectPages(db)) fPages.emplace(page.page.Get(), ++number);
        InterfacePtr<IMasterSpreadList> masters(db, db->GetRootUID(), UseDefaultIID());
        for (int32 m = 0; masters && m < masters->GetMasterSpreadCount(); ++m) {
            InterfacePtr<IMasterSpread> master(db, masters->GetNthMasterSpreadUID(m), UseDefaultIID());
            InterfacePtr<ISpread> spread(master, UseDefaultIID());
            for (int32 p = 0; spread && p < spread->GetNumPages(); ++p)
                fMasterPages.emplace(spread->GetNthPageUID(p).Get(),
                                     std::make_pair(master->GetName().GetPlatformString(), p + 1));
        }
        InterfacePtr<IStoryList> stories(db, db->GetRootUID(), UseDefaultIID());
        for (int32 s = 0; stories && s < stories->GetUserAccessibleStoryCount(); ++s)
            fStories.emplace(stories->GetNthUserAccessibleStoryUID(s).Get(), s + 1);
        for (int32 r = 0; style && r < style->GetPellixRuleCount(); ++r) {
            InterfacePtr<IPellixRule> rule(style->QueryNthPellixRule(r));
            if (!rule) continue;
            const RulePlace place{r + 1, rule->GetCategory(), ::GetClass(rule).Get()};
            fRules.emplace(::GetUID(rule).Get(), place);
            fKinds.emplace(place.kind, place);
        }
    }

    // A violation of the kind `kind` that the runner found on `range`, under the rule of the kind that it names
    // (`rule`); when it names another, or none, the first rule of the kind stands for it.
    Finding Place(ClassID kind, UID rule, const PMString& violation, const PMString& recommendedFix,
                  const Host::TextRange& range) const {
        Finding f;
        f.violation = Translated(violation);
        f.recommendedFix = Translated(recommendedFix);
        const RulePlace* named = Find(fRules, rule.Get());
        if (!named || named->kind != kind.Get()) named = Find(fKinds, kind.Get());
        if (named) {
            f.rule = named->number;
            f.category = Translated(CategoryName(named->category));
        }
        // A story rule's violation is the story's, one a story: its place in the text tells nothing more.
        if (named && named->category != IPellixRule::kStoryRule && range.IsValid()) f.position = range.Start();
        InterfacePtr<ITextModel> model(range.GetModel(), UseDefaultIID());
        f.kind = kind.Get();
        if (!model) return f;
        const IPellixRule::RuleCategory category = named ? named->category : IPellixRule::kParagraphRule;
        InterfacePtr<IParcel> column;
        if (category == IPellixRule::kColumnRule && range.IsValid())
            column = PlaceInColumn(model, range, &f);
        else
            f.place = category == IPellixRule::kStoryRule ? 0 : range.IsValid() ? range.Start() : -1;
        if (auto story = fStories.find(::GetUID(model).Get()); story != fStories.end()) f.story = story->second;
        // An empty column's page is its own (its place in the text is the next column's too). Any other violation
        // is on the page of the character where it is seen (a story's where its visible text ends, a runt's at its
        // paragraph's end).
        const bool empty = column && range.End() == range.Start();
        const TextIndex at = corvane::model::SeenCharacter(category, kind, violation, range);
        PlacePage(model, std::max<TextIndex>(at, 0), &f, empty ? column.get() : nullptr);
        return f;
    }

    // The 1-based place in the style of the rule `rule`; 0 when the style has no such rule.
    int32 NumberOf(UID rule) const {
        const RulePlace* named = Find(fRules, rule.Get());
        return named ? named->number : 0;
    }

private:
    // A rule of the style: its 1-based place, its category and its kind.
    struct RulePlace {
        int32 number;
        IPellixRule::RuleCategory category;
        uint32 kind;
    };
    using RulePlaces = std::unordered_map<uint32, RulePlace>;

    static const RulePlace* Find(const RulePlaces& places, uint32 key) {
        const auto found = places.find(key);
        return found == places.end() ? nullptr : &found->second;
    }

    static PMString CategoryName(IPellixRule::RuleCategory category) {
        switch (category) {
        case IPellixRule::kParagraphRule: return "0xBA400kParagraphRulesStringKey";
        case IPellixRule::kColumnRule: return "0xBA400kColumnRulesStringKey";
        case IPellixRule::kStoryRule: return "0xBA400kStoryRulesStringKey";
        default: return "";
        }
    }

    // Where in its story a check finds a column violation again, and the column's 1-based number in its frame:
    // text moves between columns as repairs change it, so a column violation is its column's (paragraphs and
    // stories keep their places). No column, for a violation in text that no column holds.
    // An empty range is a column that holds no text, standing there (the first such column, where several do).
    // Returns the column's parcel.
    static InterfacePtr<IParcel> PlaceInColumn(const ITextModel* model, const Host::TextRange& range, Finding* f) {
        InterfacePtr<IParcel> parcel;
        if (range.End() == range.Start()) {
            InterfacePtr<ITextParcelList> list(LayoutUtils::QueryTextParcelList(model, range.Start()));
            InterfacePtr<IParcelList> parcels(list, UseDefaultIID());
            for (ParcelKey key = list ? list->GetFirstParcelKey() : ParcelKey(); parcels && key.IsValid() && !parcel;
                 key = list->GetNextParcelKey(key)) {
                const RangeData text = list->GetParcelTextRange(key);
                if (text.Start() == range.Start() && text.End() == text.Start())
                    parcel = InterfacePtr<IParcel>(parcels->QueryParcel(key));
            }
        }
        if (!parcel)
            parcel = InterfacePtr<IParcel>(LayoutUtils::QueryParcelContaining(
                model, IPellixRule::JudgedCharacter(IPellixRule::kColumnRule, range)));
        f->place = (parcel ? parcel->GetParcelKey() : ParcelKey()).Get();
        InterfacePtr<ITextFrameColumn> column(parcel ? parcel->QueryFrame() : nullptr);
        f->column = column ? column->GetColumnIndex() + 1 : 0;
        return parcel;
    }

    // The page that shows the text at `index` (or the parcel `shown`, an empty column standing there): a page of
    // the document, or a master's page; for text in an inline frame, the page of the text that anchors the frame.
    // No page (overset) when no frame shows it.
    void PlacePage(const ITextModel* model, TextIndex index, Finding* f, IParcel* shown = nullptr) const {
        // An inline frame may sit in the text of another inline frame, a few deep at most.
        for (int32 depth = 0; model && depth < 8; ++depth) {
            InterfacePtr<IParcel> parcel(depth == 0 && shown ? InterfacePtr<IParcel>(shown, UseDefaultIID())
                                                              : InterfacePtr<IParcel>(
                                                                    LayoutUtils::QueryParcelContaining(model, index)));
            if (!parcel) return;
            // A column across the spine stands on two pages: the page is the one under the line that holds `index`.
            const UID page = depth == 0 && shown ? LayoutUtils::GetPageOf(parcel)
                                                 : LayoutUtils::GetPageOfText(parcel, model, index);
            if (auto found = fPages.find(page.Get()); found != fPages.end()) {
                f->page = found->second;
                return;
            }
            if (auto found = fMasterPages.find(page.Get()); found != fMasterPages.end()) {
                std::tie(f->master, f->page) = found->second;
                return;
            }
            const Anchor* anchor = AnchorOf(parcel->GetFrameUID());
            if (!anchor) return;
            InterfacePtr<ITextModel> anchoring(fDB, anchor->story, UseDefaultIID());
            model = anchoring;
            index = anchor->at;
        }
    }

    // Where the inline object holding the frame `frame` sits in text; nil for a frame that is no inline one.
    struct Anchor {
        UID story;
        TextIndex at = -1;
    };
    const Anchor* AnchorOf(UID frame) const {
        InterfacePtr<IHierarchy> item(fDB, frame, UseDefaultIID());
        InterfacePtr<IHierarchy> spline(item ? item->QueryParent() : nullptr);
        const UID object = spline ? spline->GetParentUID() : kInvalidUID;
        if (!object.IsValid() || fDB->GetClass(object) != kAnchoredObjectBoss) return nullptr;
        if (!fAnchorsRead) {
            // Every story's inline objects, read once.
            fAnchorsRead = true;
            InterfacePtr<IStoryList> stories(fDB, fDB->GetRootUID(), UseDefaultIID());
            for (int32 s = 0; stories && s < stories->GetUserAccessibleStoryCount(); ++s) {
                const UID story = stories->GetNthUserAccessibleStoryUID(s);
                InterfacePtr<ITextModel> text(fDB, story, UseDefaultIID());
                InterfacePtr<IOwnedItemStrand> owned(
                    text ? static_cast<IOwnedItemStrand*>(text->QueryStrand(kOwnedItemStrandBoss, IID_IOWNEDITEMSTRAND))
                         : nullptr);
                K2Vector<OwnedItemData> items;
                if (owned) owned->CollectOwnedItems(0, text->TotalLength(), &items);
                for (const OwnedItemData& it : items)
                    if (it.cls == kAnchoredObjectBoss) fAnchors.emplace(it.uid.Get(), Anchor{story, it.at});
            }
        }
        const auto found = fAnchors.find(object.Get());
        return found == fAnchors.end() ? nullptr : &found->second;
    }

    IDataBase* fDB;
    std::unordered_map<uint32, int32> fPages;                                        // page UID -> number
    std::unordered_map<uint32, std::pair<std::string, int32>> fMasterPages;          // page UID -> master, number
    mutable std::unordered_map<uint32, Anchor> fAnchors;                             // inline object UID -> anchor
    mutable bool fAnchorsRead = false;
    std::unordered_map<uint32, int32> fStories;                                      // story UID -> number
    RulePlaces fRules;  // rule UID -> its place in the style
    RulePlaces fKinds;  // kind -> the first rule of the kind
};

InterfacePtr<IPellixRuleRunner> RunnerOf(IDataBase* db, std::string* error) {
    InterfacePtr<IPellixRuleRunner> runner(db, db->GetRootUID(), UseDefaultIID());
    if (!runner) *error = "the document has no rule runner (is the model plug-in loaded?)";
    return runner;
}

// The all-violations list of the runner.
void CollectViolations(const IPellixRuleRunner* runner, const Placer& placer, std::vector<Finding>* out) {
    for (int32 i = 0; i < runner->GetAllRuleViolationCount(); ++i) {
        ClassID kind;
        PMString violation, fix;
        Host::TextRange range;
        runner->GetRuleViolationInfo(i, kind, violation, fix, range);
        out->push_back(placer.Place(kind, runner->GetRuleOfViolation(i), violation, fix, range));
    }
}

// What a search finds on the text the runner's last document fix-all left.
void CollectViolationsLeft(const IPellixRuleRunner* runner, const Placer& placer, std::vector<Finding>* out) {
    for (int32 i = 0; i < runner->GetViolationsLeftCount(); ++i) {
        const IPellixRuleRunner::ViolationInfo left = runner->GetViolationLeft(i);
        out->push_back(placer.Place(left.ruleClass, left.rule, left.violation, left.recommendedFix, left.range));
    }
}

// The runner's results are fine when they are a success or the end of the searched scope.
bool RunnerSucceeded(ErrorCode result, const IVessaStyle* style, std::string* error) {
    if (result == kSuccess || IPellixRuleRunner::IsFinishedCode(result)) return true;
    if (result == kPellixStyleContainsNoRules)
        *error = "the fitting style \"" + ShownStyleName(style) + "\" has no rules";
    else
        *error = "the rules could not be run (error " + std::to_string(result.Get()) + ")";
    return false;
}

bool CheckStories(IDataBase* db, IPellixRuleRunner* runner, IVessaStyle* style, const Placer& placer,
                  const Progress& progress, std::vector<Finding>* found, std::string* error) {
    InterfacePtr<IStoryList> stories(db, db->GetRootUID(), UseDefaultIID());
    const int32 count = stories ? stories->GetUserAccessibleStoryCount() : 0;
    for (int32 s = 0; s < count; ++s) {
        if (progress) progress(s, count);
        InterfacePtr<ITextModel> model(db, stories->GetNthUserAccessibleStoryUID(s), UseDefaultIID());
        if (!model || model->GetPrimaryStoryThreadSpan() < 1) continue;
        Host::TextRange range(model, RangeData(0, 0));
        if (!RunnerSucceeded(runner->FindRuleViolationsInRange(style, IPellixRuleRunner::kStoryScope, range), style,
                             error))
            return false;
        CollectViolations(runner, placer, found);
    }
    if (progress) progress(count, count);
    return true;
}

// Lets `progress` hear, while it lives, how many stories of the runner's document search are done.
class RunnerProgressScope {
public:
    RunnerProgressScope(IDataBase* db, const Progress& progress) {
        if (progress) fProgress = InterfacePtr<IPellixRunnerProgress>(db, db->GetRootUID(), UseDefaultIID());
        if (fProgress) fProgress->SetObserver(progress);
    }
    ~RunnerProgressScope() {
        if (fProgress) fProgress->SetObserver(nullptr);
    }
    RunnerProgressScope(const RunnerProgressScope&) = delete;
    RunnerProgressScope& operator=(const RunnerProgressScope&) = delete;

private:
    InterfacePtr<IPellixRunnerProgress> fProgress;
};

// A violation as a check finds it again, in any list.
using ViolationKey = std::tuple<int32, uint32, int64>;
ViolationKey KeyOf(const Finding& f) { return {f.story, f.kind, f.place}; }

// The runner's fix results, settled on the text the fix left, placed there: each under the rule that found it,
// naming the rule whose repair removed it when that is another kind's.
std::vector<Finding> FixResults(const Placer& placer, const IPellixRuleRunner* runner) {
    std::vector<Finding> results;
    for (int32 i = 0; i < runner->GetFixResultCount(); ++i) {
        const IPellixRuleRunner::FixResultInfo r = runner->GetFixResult(i);
        Finding f = placer.Place(r.ruleClass, r.rule, r.violation, r.recommendedFix, r.range);
        f.fixed = r.fixed != 0;
        if (!f.fixed) f.reason = Translated(r.reason);
        if (const int32 by = placer.NumberOf(r.rule); f.fixed && by > 0 && by != f.rule) f.fixedBy = by;
        results.push_back(std::move(f));
    }
    return results;
}

// Sorts the violations of a fix as the runner's settled results tell: an attempted violation is fixed or not as
// its result says; one that a check found before the fix and that has no result was gone when the fix came to
// its place (an earlier repair removed it), so it is fixed. What the results hold that the check before the fix
// did not find are violations that repairs made. The runner settles its results by a search of the text it
// leaves, the search a check makes, so what it could not fix is what a check then finds (outcome->left).
void Tally(const std::vector<Finding>& before, const std::vector<Finding>& results, FixOutcome* outcome) {
    // Two results for one violation (a column found again after its text moved) are one: there at the end
    // when either says so.
    std::map<ViolationKey, const Finding*> attempted;
    for (const Finding& f : results) {
        const auto [at, added] = attempted.emplace(KeyOf(f), &f);
        if (!added && at->second->fixed) at->second = &f;
    }
    // A violation fixed is told as the check before the fix told it, where it stood then: a repair before it may
    // have moved its text on to another page since. What is left is told where it stands now.
    std::map<ViolationKey, const Finding*> asFound;
    for (const Finding& f : before) asFound.emplace(KeyOf(f), &f);
    for (const Finding& f : results) {
        if (attempted.at(KeyOf(f)) != &f) continue;
        if (!f.fixed) {
            outcome->failed.push_back(f);
            continue;
        }
        Finding told = f;
        if (const auto found = asFound.find(KeyOf(f)); found != asFound.end()) {
            const Finding& then = *found->second;
            told.page = then.page, told.master = then.master, told.column = then.column;
            told.position = then.position;
            told.violation = then.violation, told.recommendedFix = then.recommendedFix;
            // Under the rule the check named; another rule (of its kind too) whose repair removed it is named.
            const int32 fixer = f.fixedBy > 0 ? f.fixedBy : f.rule;
            told.rule = then.rule, told.category = then.category;
            told.fixedBy = fixer > 0 && fixer != then.rule ? fixer : 0;
        }
        outcome->fixed.push_back(std::move(told));
    }
    std::set<ViolationKey> atStart;
    for (const Finding& f : before) {
        if (!atStart.insert(KeyOf(f)).second || attempted.count(KeyOf(f))) continue;
        outcome->fixed.push_back(f);
        outcome->fixed.back().fixed = true;
    }
    outcome->found = atStart.size();
    outcome->madeByRepairs = static_cast<size_t>(std::count_if(
        attempted.begin(), attempted.end(), [&](const auto& result) { return atStart.count(result.first) == 0; }));
}

// Puts `list` in the order `order` has (reading order), so that the two read alike: what a fix fixed in the order
// the check before it listed it, what it could not fix in the order of the list of what is left. A violation
// `order` lacks (one that repairs made) keeps its place after the others.
void ListInTheOrderOf(const std::vector<Finding>& order, std::vector<Finding>* list) {
    std::map<ViolationKey, size_t> rank;
    for (const Finding& f : order) rank.emplace(KeyOf(f), rank.size());
    const auto rankOf = [&](const Finding& f) {
        const auto at = rank.find(KeyOf(f));
        return at == rank.end() ? rank.size() : at->second;
    };
    std::stable_sort(list->begin(), list->end(),
                     [&](const Finding& a, const Finding& b) { return rankOf(a) < rankOf(b); });
}

}  // namespace

std::string ShownStyleName(const IVessaStyle* style) {
    if (!style) return std::string();
    Utils<IPellixPrivateUtils> utils;
    return Utf8::EscapeControls((utils ? utils->GetShownStyleName(style->GetName()) : style->GetName()).GetString());
}

std::string DescribeCurrentStyleRules(IDataBase* db) {
    InterfacePtr<IVessaStyleNameTable> table = db ? StyleTableOf(db) : InterfacePtr<IVessaStyleNameTable>();
    const UID current = table ? table->GetCurrentStyle() : kInvalidUID;
    if (current == kInvalidUID) return std::string();
    InterfacePtr<IVessaStyle> style(
        static_cast<IVessaStyle*>(::InstantiateObject(::GetDataBase(table), current, IID_IVESSASTYLE)));
    if (!style) return std::string();
    const int32 rules = style->GetPellixRuleCount();
    return "the style \"" + ShownStyleName(style) + "\" has " + std::to_string(rules) +
           (rules == 1 ? " rule" : " rules");
}

IVessaStyle* QueryDocumentStyle(IDataBase* db, const std::string& name, std::string* error) {
    InterfacePtr<IVessaStyleNameTable> table = db ? StyleTableOf(db) : InterfacePtr<IVessaStyleNameTable>();
    if (!table) {
        *error = "the document has no fitting styles (is the model plug-in loaded?)";
        return nullptr;
    }
    // The model's look-up: by the name a style is stored under or the name it shows.
    if (const UID found = table->FindByName(PMString(name)); found.IsValid())
        return static_cast<IVessaStyle*>(::InstantiateObject(::GetDataBase(table), found, IID_IVESSASTYLE));
    // The message names the first styles only: a document may hold thousands.
    constexpr int32 kNamesShown = 20;
    std::string names, sameButCase;
    int32 count = 0;
    for (int32 i = 0; i < table->GetNumStyles(); ++i) {
        InterfacePtr<IVessaStyle> style(::GetDataBase(table), table->GetNthStyle(i), UseDefaultIID());
        if (!style) continue;
        const std::string shown = ShownStyleName(style);
        if (count++ < kNamesShown) names += (names.empty() ? "" : ", ") + ("\"" + shown + "\"");
        if (SameIgnoringCase(shown, name)) sameButCase = shown;
    }
    *error = "no fitting style named \"" + Utf8::EscapeControls(name) + "\"";
    if (!sameButCase.empty()) *error += " (names are case-sensitive: did you mean \"" + sameButCase + "\"?)";
    *error += "; the document has " + (names.empty() ? "none" : names);
    if (count > kNamesShown) *error += " and " + std::to_string(count - kNamesShown) + " more";
    return nullptr;
}

bool CheckDocument(IDataBase* db, IVessaStyle* style, CheckScope scope, const Progress& progress,
                   std::vector<Finding>* found, std::string* error) {
    InterfacePtr<IPellixRuleRunner> runner = RunnerOf(db, error);
    if (!runner || !style) return false;
    const Placer placer(db, style);
    if (scope == CheckScope::kStory) return CheckStories(db, runner, style, placer, progress, found, error);
    {
        const RunnerProgressScope watching(db, progress);
        if (!RunnerSucceeded(runner->FindAllRuleViolationsInDocument(style, kFalse), style, error)) return false;
    }
    CollectViolations(runner, placer, found);
    return true;
}

bool FixDocument(IDataBase* db, IVessaStyle* style, const Progress& progress, FixOutcome* outcome, std::string* error) {
    InterfacePtr<IPellixRuleRunner> runner = RunnerOf(db, error);
    if (!runner || !style) return false;
    std::vector<Finding> before;
    if (!CheckDocument(db, style, CheckScope::kDocument, nullptr, &before, error)) return false;
    {
        const RunnerProgressScope watching(db, progress);
        if (!RunnerSucceeded(runner->FindAndFixAllRuleViolationsInDocument(style, kFalse), style, error)) return false;
    }
    // Placed after the fix, on the text as it now stands. What is left is what the runner's settled fix results
    // hold there, as its last looks list it (a check of the document would find the same), so the document is not
    // searched again and the list agrees with the results counted as not fixed.
    const Placer placer(db, style);
    Tally(before, FixResults(placer, runner), outcome);
    CollectViolationsLeft(runner, placer, &outcome->left);
    ListInTheOrderOf(before, &outcome->fixed);
    ListInTheOrderOf(outcome->left, &outcome->failed);
    return true;
}

std::string SummarizeFix(const FixOutcome& o) {
    std::string line = "found " + std::to_string(o.found) + " violation" + (o.found == 1 ? "" : "s");
    if (o.madeByRepairs > 0)
        line += " and " + std::to_string(o.madeByRepairs) + " that repairs made;";
    else
        line += ",";
    return line + " fixed " + std::to_string(o.fixed.size()) + ", left " + std::to_string(o.failed.size());
}

std::string DescribeFinding(const Finding& f) {
    std::string line = f.page > 0 ? "page " + std::to_string(f.page) : std::string("overset");
    if (f.page > 0 && !f.master.empty()) line = "master " + f.master + ", " + line;
    if (f.column > 0) line += ", column " + std::to_string(f.column);
    if (f.story > 0) line += ", story " + std::to_string(f.story);
    if (f.position >= 0) line += ", character " + std::to_string(f.position);
    if (f.rule > 0) line += ", rule " + std::to_string(f.rule);
    if (!f.category.empty()) line += " (" + f.category + ")";
    line += ": " + f.violation;
    if (!f.recommendedFix.empty()) line += " -- " + f.recommendedFix;
    if (f.fixedBy > 0) line += " -- fixed by rule " + std::to_string(f.fixedBy);
    if (!f.reason.empty()) line += " -- not fixed: " + f.reason;
    return line;
}

}  // namespace corvane::tools

#include "FittingJob.h"

#include "draw/LayoutWalk.h"
#include "layout/ILayoutUtils.h"
#include "layout/IParcel.h"
#include "model/interfaces/IPellixPrivateUtils.h"
#include "model/interfaces/IPellixRule.h"
#include "model/interfaces/IPellixRuleRunner.h"
#include "model/interfaces/IPellixRunnerProgress.h"
#include "model/interfaces/IVessaStyle.h"
#include "model/interfaces/IVessaStyleNameTable.h"

#include "db/IDocument.h"
#include "objmodel/IDataBase.h"
#include "objmodel/Utils.h"
#include "text/IStoryList.h"
#include "text/ITextModel.h"

#include <algorithm>
#include <cctype>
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
        InterfacePtr<IStoryList> stories(db, db->GetRootUID(), UseDefaultIID());
        for (int32 s = 0; stories && s < stories->GetUserAccessibleStoryCount(); ++s)
            fStories.emplace(stories->GetNthUserAccessibleStoryUID(s).Get(), s + 1);
        for (int32 r = 0; style && r < style->GetPellixRuleCount(); ++r) {
            InterfacePtr<IPellixRule> rule(style->QueryNthPellixRule(r));
            if (!rule) continue;
            fRules.emplace(::GetUID(rule).Get(), std::pair{r + 1, rule->GetCategory()});
            fKinds.emplace(::GetClass(rule).Get(), std::pair{r + 1, rule->GetCategory()});
        }
    }

    // `rule` is the rule the runner names; when it names none, the first rule of the kind stands for it.
    Finding Place(ClassID kind, UID rule, const PMString& violation, const PMString& recommendedFix,
                  const Host::TextRange& range) const {
        Finding f;
        f.violation = Translated(violation);
        f.recommendedFix = Translated(recommendedFix);
        const auto* named = Find(fRules, rule.Get());
        if (!named) named = Find(fKinds, kind.Get());
        if (named) {
            f.rule = named->first;
            f.category = Translated(CategoryName(named->second));
        }
        // A story rule's violation is the story's, one a story: its place in the text tells nothing more.
        if (named && named->second != IPellixRule::kStoryRule && range.IsValid()) f.position = range.Start();
        InterfacePtr<ITextModel> model(range.GetModel(), UseDefaultIID());
        f.kind = kind.Get();
        if (!model) return f;
        f.place = PlaceInStory(model, named ? named->second : IPellixRule::kParagraphRule, range);
        if (auto story = fStories.find(::GetUID(model).Get()); story != fStories.end()) f.story = story->second;
        f.page = PageOf(model, std::max<TextIndex>(range.Start(), 0));
        return f;
    }

private:
    using RulePlaces = std::unordered_map<uint32, std::pair<int32, IPellixRule::RuleCategory>>;

    static const RulePlaces::mapped_type* Find(const RulePlaces& places, uint32 key) {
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

    // Where in its story a check finds a violation again: text moves between columns as repairs change it, so a
    // column violation is its column's; paragraphs and stories keep their places.
    static int64 PlaceInStory(const ITextModel* model, IPellixRule::RuleCategory category,
                              const Host::TextRange& range) {
        if (category == IPellixRule::kStoryRule) return 0;
        if (category != IPellixRule::kColumnRule || !range.IsValid()) return range.IsValid() ? range.Start() : -1;
        InterfacePtr<ITextParcelList> list(LayoutUtils::QueryTextParcelList(model, range.Start()));
        return list ? list->GetParcelContaining(std::max(range.Start(), range.End() - 1)).Get() : -1;
    }

    int32 PageOf(const ITextModel* model, TextIndex index) const {
        InterfacePtr<IParcel> parcel(LayoutUtils::QueryParcelContaining(model, index));
        Utils<ILayoutUtils> layout;
        if (!parcel || !layout) return 0;
        const UIDRef page = layout->GetOwnerPageRef(UIDRef(fDB, parcel->GetFrameUID()));
        auto found = fPages.find(page.GetUID().Get());
        return found == fPages.end() ? 0 : found->second;
    }

    IDataBase* fDB;
    std::unordered_map<uint32, int32> fPages;                                        // page UID -> number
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

// The runner's results are fine when they are a success or the end of the searched scope.
bool RunnerSucceeded(ErrorCode result, std::string* error) {
    if (result == kSuccess || IPellixRuleRunner::IsFinishedCode(result)) return true;
    if (result == kPellixStyleContainsNoRules)
        *error = "the fitting style has no rules";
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
        if (!RunnerSucceeded(runner->FindRuleViolationsInRange(style, IPellixRuleRunner::kStoryScope, range), error))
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

// Sorts the violations of a fix by what a check finds after it (outcome->left): an attempt is fixed when the check
// does not find it; a violation found before the fix and never attempted (an earlier repair removed it before its
// turn) is fixed when the check does not find it either; what the fix found that the check before it had not
// are violations that repairs made.
void Tally(const std::vector<Finding>& before, const std::vector<Finding>& attempts, FixOutcome* outcome) {
    std::set<ViolationKey> left, tried, atStart;
    for (const Finding& f : outcome->left) left.insert(KeyOf(f));
    for (Finding f : attempts) {
        tried.insert(KeyOf(f));
        f.fixed = left.count(KeyOf(f)) == 0;
        if (f.fixed) f.reason.clear();
        (f.fixed ? outcome->fixed : outcome->failed).push_back(std::move(f));
    }
    for (Finding f : before) {
        atStart.insert(KeyOf(f));
        if (tried.count(KeyOf(f)) || left.count(KeyOf(f))) continue;
        f.fixed = true;
        outcome->fixed.push_back(std::move(f));
    }
    std::set<ViolationKey> all = atStart;
    all.insert(tried.begin(), tried.end());
    all.insert(left.begin(), left.end());
    outcome->found = atStart.size();
    outcome->madeByRepairs = all.size() - atStart.size();
}

}  // namespace

std::string ShownStyleName(const IVessaStyle* style) {
    if (!style) return std::string();
    Utils<IPellixPrivateUtils> utils;
    return (utils ? utils->GetShownStyleName(style->GetName()) : style->GetName()).GetString();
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
    std::string names, sameButCase;
    for (int32 i = 0; i < table->GetNumStyles(); ++i) {
        InterfacePtr<IVessaStyle> style(::GetDataBase(table), table->GetNthStyle(i), UseDefaultIID());
        if (!style) continue;
        const std::string shown = ShownStyleName(style);
        names += (names.empty() ? "" : ", ") + ("\"" + shown + "\"");
        if (SameIgnoringCase(shown, name)) sameButCase = shown;
    }
    *error = "no fitting style named \"" + name + "\"";
    if (!sameButCase.empty()) *error += " (names are case-sensitive: did you mean \"" + sameButCase + "\"?)";
    *error += "; the document has " + (names.empty() ? "none" : names);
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
        if (!RunnerSucceeded(runner->FindAllRuleViolationsInDocument(style, kFalse), error)) return false;
    }
    CollectViolations(runner, placer, found);
    return true;
}

bool FixDocument(IDataBase* db, IVessaStyle* style, const Progress& progress, FixOutcome* outcome, std::string* error) {
    InterfacePtr<IPellixRuleRunner> runner = RunnerOf(db, error);
    if (!runner || !style) return false;
    std::vector<Finding> before, attempts;
    if (!CheckDocument(db, style, CheckScope::kDocument, nullptr, &before, error)) return false;
    {
        const RunnerProgressScope watching(db, progress);
        if (!RunnerSucceeded(runner->FindAndFixAllRuleViolationsInDocument(style, kFalse), error)) return false;
    }
    {
        // Placed after the fix, on the text as it now stands.
        const Placer placer(db, style);
        for (int32 i = 0; i < runner->GetFixResultCount(); ++i) {
            ClassID kind;
            PMString violation, fix;
            Host::TextRange range;
            int16 fixed = 0;
            runner->GetFixResultInfo(i, kind, violation, fix, range, fixed);
            Finding f = placer.Place(kind, runner->GetRuleOfFixResult(i), violation, fix, range);
            f.fixed = fixed != 0;
            if (!f.fixed) f.reason = Translated(runner->GetFixResultReason(i));
            attempts.push_back(std::move(f));
        }
    }
    if (!CheckDocument(db, style, CheckScope::kDocument, nullptr, &outcome->left, error)) return false;
    Tally(before, attempts, outcome);
    return true;
}

std::string SummarizeFix(const FixOutcome& o) {
    std::string line = "found " + std::to_string(o.found) + " violation" + (o.found == 1 ? "" : "s");
    if (o.madeByRepairs > 0)
        line += " and " + std::to_string(o.madeByRepairs) + " that repairs made;";
    else
        line += ",";
    return line + " fixed " + std::to_string(o.fixed.size()) + ", left " + std::to_string(o.left.size());
}

std::string DescribeFinding(const Finding& f) {
    std::string line = f.page > 0 ? "page " + std::to_string(f.page) : std::string("overset");
    if (f.story > 0) line += ", story " + std::to_string(f.story);
    if (f.position >= 0) line += ", character " + std::to_string(f.position);
    if (f.rule > 0) line += ", rule " + std::to_string(f.rule);
    if (!f.category.empty()) line += " (" + f.category + ")";
    line += ": " + f.violation;
    if (!f.recommendedFix.empty()) line += " -- " + f.recommendedFix;
    if (!f.reason.empty()) line += " -- not fixed: " + f.reason;
    return line;
}

}  // namespace corvane::tools

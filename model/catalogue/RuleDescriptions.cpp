#include "model/catalogue/RuleDescriptions.h"

#include "model/catalogue/AttributeCatalogue.h"
#include "model/catalogue/PossibleAttributes.h"
#include "model/catalogue/RuleOptions.h"
#include "model/interfaces/IPellixPreferences.h"
#include "model/interfaces/ModelIDs.h"

#include "db/IWorkspace.h"
#include "objmodel/IDataBase.h"
#include "text/IStyles.h"

#include <algorithm>

namespace corvane::model {

namespace {

// What the texts of one rule kind are made from.
struct KindTexts {
    ClassID kind;
    const char* description;  // nullptr: the kind has no description
    // The option holding the number of a description with a number (nullptr: a general description), and
    // the number the rule itself works with when the option is missing.
    const char* numberOption;
    int32 numberFallback;
    const char* violation;  // nullptr: described by the rule itself when it checks a range
    bool violationHasValues;
    bool valuesAreRuntMeasures;  // the values are runt lengths, in characters or percent of the column
    const char* recommendedFix;
};

constexpr const char* kWidowsOrphansFix = "0xBA400kRecommendedFixWidowsOrOrphansViolationStringKey";

const KindTexts kKindTexts[] = {
    {kPellixRuleFixStoryOversetsBoss, "0xBA400kPellixRuleFixOversetStringKey", nullptr, 0,
     "0xBA400kFixStoryOversetsViolationStringKey", false, false,
     "0xBA400kRecommendedFixStoryOversetsViolationStringKey"},
    {kPellixRuleBalanceColumnsBoss, "0xBA400kPellixRuleBalanceColumnsStringKey", nullptr, 0,
     "0xBA400kBalanceColumnsViolationStringKey", false, false, "0xBA400kRecommendedBalanceColumnsViolationStringKey"},
    {kPellixRuleFixParagraphWidowsBoss, "0xBA400kPellixRuleFixWidowsStringKey", nullptr, 0,
     "0xBA400kFixParagraphWidowsViolationStringKey", true, true, nullptr},
    {kPellixRuleFitParagraphToMinLineCountBoss, "0xBA400kPellixRuleFitParasToAtLeastStringKey", "line_count", 4,
     "0xBA400kFitParagraphToMinLineCountViolationStringKey", true, false,
     "0xBA400kRecommendedFitParagraphToMinLineCountViolationStringKey"},
    {kPellixRuleFitParagraphToMaxLineCountBoss, "0xBA400kPellixRuleFitParasToAtMostStringKey", "line_count", 4,
     "0xBA400kFitParagraphToMaxLineCountViolationStringKey", true, false,
     "0xBA400kRecommendedFitParagraphToMaxLineCountViolationStringKey"},
    {kPellixRuleFitParagraphToExactLineCountBoss, "0xBA400kPellixRuleFitParasToExactStringKey", "line_count", 4,
     "0xBA400kFitParagraphToExactLineCountViolationStringKey", true, false,
     "0xBA400kRecommendedFitParagraphToExactLineCountViolationStringKey"},
    {kPellixRuleFillColumnHolesBoss, "0xBA400kFillColumnHoleRuleDescriptionStringKey", nullptr, 0,
     "0xBA400kFixColumnHolesViolationStringKey", false, false, "0xBA400kRecommendedFixColumnHolesViolationStringKey"},
    {kPellixRuleAdjustLastColumnBoss, "0xBA400kPellixRuleFixStoriesWithShortLastColStringKey",
     "min_line_count_in_last_column", 6, "0xBA400kFixStoryWithShorLastColStringKey", true, false,
     "0xBA400kRecommendedFixStoryWithShorLastColStringKey"},
    {kPellixRuleFixWidowsOrOrphansBoss, "0xBA400kFixParagraphWidowsOrOrphansStringKey", nullptr, 0, nullptr, false,
     false, kWidowsOrphansFix},
    {kPellixRuleFixKeepViolationsBoss, nullptr, nullptr, 0, "0xBA400kFixKeepViolationStringKey", false, false,
     "0xBA400kecommendedFixKeepViolationStringKey"},
    {kPellixRuleFixTableWidowsOrphansBoss, "0xBA400kFixTableWidowsOrOrphansStringKey", nullptr, 0, nullptr, false,
     false, kWidowsOrphansFix},
    {kPellixRuleFixIndexWidowsOrphansBoss, "0xBA400kFixIndexWidowsOrOrphansStringKey", nullptr, 0, nullptr, false,
     false, kWidowsOrphansFix},
    {kPellixRuleFixParagraphWidowsOrphansBoss, "0xBA400kFixParagraphsWidowsOrOrphansStringKey", nullptr, 0, nullptr,
     false, false, kWidowsOrphansFix},
    {kPellixRuleFixListWidowsOrphansBoss, "0xBA400kFixListWidowsOrOrphansStringKey", nullptr, 0, nullptr, false, false,
     kWidowsOrphansFix},
    {kPellixRuleFixTocWidowsOrphansBoss, "0xBA400kFixTocWidowsOrOrphansStringKey", nullptr, 0, nullptr, false, false,
     kWidowsOrphansFix},
};

const KindTexts* TextsOf(ClassID kind) {
    auto found =
        std::find_if(std::begin(kKindTexts), std::end(kKindTexts), [&](const KindTexts& t) { return t.kind == kind; });
    return found == std::end(kKindTexts) ? nullptr : found;
}

PMString Translated(const char* key) {
    PMString text;
    text.SetKey(key);
    text.Translate();
    return text;
}

// A string that is shown as it is.
PMString Untranslatable(PMString text) {
    text.SetTranslatable(kFalse);
    return text;
}

// A style's name as a list shows it: translated when it is a key, then kept as it is.
PMString ShownName(PMString name) {
    if (name.IsTranslatable()) name.Translate();
    return Untranslatable(name);
}

// The names of the rule's paragraph styles that can be found, in list order (`fullNames`: with the groups
// that hold them); the walk ends at the first style that cannot be found when `stopAtMissing`.
std::vector<PMString> StyleNames(const IPellixRule* rule, bool fullNames, bool stopAtMissing) {
    std::vector<PMString> names;
    const UIDList& styles = rule->GetStyles();
    IDataBase* db = styles.GetDataBase() ? styles.GetDataBase() : ::GetDataBase(rule);
    if (!db) {
        InterfacePtr<IWorkspace> active(QueryActiveWorkspace());
        db = ::GetDataBase(active);
    }
    for (UID uid : styles.GetUIDs()) {
        InterfacePtr<IStyleGroupHierarchy> style(db, uid, UseDefaultIID());
        if (!style) {
            if (stopAtMissing) break;
            continue;
        }
        names.push_back(ShownName(fullNames ? style->GetFullName() : style->GetName()));
    }
    return names;
}

// The rule's paragraph styles for its description: plain names, separated, with no and-word.
PMString ParagraphStyleDescription(const IPellixRule* rule) {
    if (rule->IsAllParaSelected()) return Translated("0xBA400kAllStylesSetStringKey");
    PMString list;
    const std::vector<PMString> names = StyleNames(rule, false, false);
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0) list.Append(Translated("0xBA400kCommaSeparatorStringKey"));
        list.Append(names[i]);
    }
    PMString text = Translated("0xBA400kPellixRuleParagraphsStyleWithStringKey");
    StringUtils::ReplaceStringParameters(&text, Untranslatable(list));
    return text;
}

PMString AdjustmentPhrase(const IPellixRule* rule) {
    const IPellixRule::AttributeList& attributes = rule->GetAttributesToAdjust();
    PMString phrase = Translated("0xBA400kPellixRuleModifyAttributesStringKey");
    StringUtils::ReplaceStringParameters(&phrase, AttributesDescription(std::vector<IPellixRule::PellixAttributeInfo>(
                                                      attributes.begin(), attributes.end())));
    return phrase;
}

// The number a description with a number shows: the whole number of the option, else the number the rule
// itself works with.
int32 DescribedNumber(const IPellixRule* rule, const KindTexts& texts) {
    InterfacePtr<const IPellixRuleData> options(rule, UseDefaultIID());
    ScriptData value;
    if (options) options->GetData(PMString(texts.numberOption), ScriptData(), value, nullptr);
    int32 n = texts.numberFallback;
    if (value.GetType() == ScriptData::s_int32) (void)value.GetInt32(&n);  // the type is checked: it cannot fail
    return n;
}

PMString ValueText(PMReal value, const PMString& unit) {
    PMString text;
    text.AppendNumber(value, 3, false, true);
    text.Append(unit);
    return Untranslatable(text);
}

}  // namespace

PMString RuleDescription(ClassID ruleKind, const IPellixRule* rule) {
    const KindTexts* texts = TextsOf(ruleKind);
    if (!texts || !texts->description || !rule) return PMString();
    PMString description = Translated(texts->description);
    if (!texts->numberOption) {
        StringUtils::ReplaceStringParameters(&description, AdjustmentPhrase(rule), ParagraphStyleDescription(rule));
        return description;
    }
    InterfacePtr<const IPellixRuleData> options(rule, UseDefaultIID());
    if (!options) return PMString();
    PMString number;
    number.AppendNumber(DescribedNumber(rule, *texts));
    number.SetTranslated();
    StringUtils::ReplaceStringParameters(&description, ParagraphStyleDescription(rule), number, AdjustmentPhrase(rule));
    return description;
}

PMString AttributesDescription(const std::vector<IPellixRule::PellixAttributeInfo>& attributes) {
    if (attributes.empty()) return Translated("0xBA400kkNoAttributesAreSetNopeTheyreNotStringKey");
    PMString text;
    const size_t n = attributes.size();
    for (size_t i = 0; i < n; ++i) {
        if (n > 1 && i == n - 1) {
            if (n > 2) text.Append(Translated("0xBA400kCommaSeparatorStringKey"));
            text.Append(Translated("0xBA400kAndStringKey"));
        } else if (i > 0) {
            text.Append(Translated("0xBA400kCommaSeparatorStringKey"));
        }
        PMString name = AttributeName(attributes[i].kind);
        name.Translate();
        text.Append(name);
    }
    text.SetTranslated();
    return text;
}

PMString StyleListDescription(const IPellixRule* rule) {
    if (!rule) return PMString();
    if (rule->IsAllParaSelected()) return Translated("0xBA400kAllStylesSetStringKey");
    const std::vector<PMString> names = StyleNames(rule, true, true);
    const size_t listed = size_t(rule->GetStyles().Length());
    PMString text;
    for (size_t i = 0; i < names.size(); ++i) {
        if (listed > 1 && i == listed - 1)
            text.Append(Translated("0xBA400kAndStringKey"));
        else if (i > 0)
            text.Append(Translated("0xBA400kCommaSeparatorStringKey"));
        text.Append(names[i]);
    }
    text.SetTranslated();
    return text;
}

PMString RuleViolationDescription(ClassID ruleKind, IWorkspace* workspace, PMReal first, PMReal second) {
    InterfacePtr<IPellixPreferences> preferences(workspace, UseDefaultIID());
    const KindTexts* texts = TextsOf(ruleKind);
    if (!preferences || !texts || !texts->violation) return Untranslatable(PMString());
    PMString text = Translated(texts->violation);
    if (texts->violationHasValues) {
        PMString unit;
        if (texts->valuesAreRuntMeasures)
            unit = Translated(preferences->GetChartersForRuntsEnabled() ? "0xBA400kRuntCharactersUnitStringKey"
                                                                        : "0xBA400kRuntPercentUnitStringKey");
        StringUtils::ReplaceStringParameters(&text, ValueText(second, unit), ValueText(first, unit));
    }
    return Untranslatable(text);
}

PMString RecommendedFixMessage(ClassID ruleKind) {
    const KindTexts* texts = TextsOf(ruleKind);
    if (!texts || !texts->recommendedFix) return Untranslatable(PMString());
    return Untranslatable(Translated(texts->recommendedFix));
}

std::vector<StringTableEntry> RuleDescriptionStrings() {
    return {
        {"0xBA400kPellixRuleFixOversetStringKey", "Fit overset stories: ^1 ^2."},
        {"0xBA400kPellixRuleBalanceColumnsStringKey", "Balance columns: ^1 ^2."},
        {"0xBA400kPellixRuleFixWidowsStringKey", "Fix runts: ^1 ^2."},
        {"0xBA400kPellixRuleFitParasToAtLeastStringKey", "Fit ^1 to at least ^2 lines: ^3."},
        {"0xBA400kPellixRuleFitParasToAtMostStringKey", "Fit ^1 to at most ^2 lines: ^3."},
        {"0xBA400kPellixRuleFitParasToExactStringKey", "Fit ^1 to exactly ^2 lines: ^3."},
        {"0xBA400kFillColumnHoleRuleDescriptionStringKey", "Fill holes at column bottoms: ^1 ^2."},
        {"0xBA400kPellixRuleFixStoriesWithShortLastColStringKey",
         "Give the last column of stories at least ^2 lines, ^1: ^3."},
        {"0xBA400kFixParagraphWidowsOrOrphansStringKey", "Fix widows and orphans: ^1 ^2."},
        {"0xBA400kFixTableWidowsOrOrphansStringKey", "Fix widows and orphans of tables: ^1 ^2."},
        {"0xBA400kFixIndexWidowsOrOrphansStringKey", "Fix widows and orphans of indexes: ^1 ^2."},
        {"0xBA400kFixParagraphsWidowsOrOrphansStringKey", "Fix widows and orphans of paragraphs: ^1 ^2."},
        {"0xBA400kFixListWidowsOrOrphansStringKey", "Fix widows and orphans of numbered lists: ^1 ^2."},
        {"0xBA400kFixTocWidowsOrOrphansStringKey", "Fix widows and orphans of tables of contents: ^1 ^2."},
        {"0xBA400kPellixRuleModifyAttributesStringKey", "adjusting ^1"},
        {"0xBA400kAllStylesSetStringKey", "in all paragraph styles"},
        {"0xBA400kPellixRuleParagraphsStyleWithStringKey", "in paragraphs styled ^1"},
        {"0xBA400kCommaSeparatorStringKey", ", "},
        {"0xBA400kAndStringKey", " and "},
        {"0xBA400kkNoAttributesAreSetNopeTheyreNotStringKey", "no attributes"},
        {"0xBA400kBalanceColumnsViolationStringKey", "The columns of the story are not balanced."},
        {"0xBA400kRecommendedBalanceColumnsViolationStringKey", "Adjust the text so that the columns end level."},
        {"0xBA400kRecommendedFixWidowsOrOrphansViolationStringKey",
         "Tighten or loosen the text before the column break so that the lines move together."},
        {"0xBA400kRuntCharactersUnitStringKey", " characters"},
        {"0xBA400kRuntPercentUnitStringKey", "%"},
    };
}

}  // namespace corvane::model

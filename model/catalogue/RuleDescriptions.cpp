#include "model/catalogue/RuleDescriptions.h"

#include "model/catalogue/AttributeCatalogue.h"
#include "model/catalogue/RuleCatalogue.h"
#include "model/catalogue/PossibleAttributes.h"
#include "model/catalogue/RuleKindTexts.h"
#include "model/catalogue/RuleOptions.h"
#include "model/catalogue/ShownNames.h"
#include "model/interfaces/IPellixPreferences.h"
#include "model/interfaces/ModelIDs.h"

#include "db/IWorkspace.h"
#include "objmodel/IDataBase.h"
#include "text/IStyles.h"
#include "text/ITOCStyles.h"

#include <algorithm>

namespace corvane::model {

namespace {

// What the texts of one rule kind are made from (its row of model/interfaces/RuleKinds.def).
enum class ViolationValues { kNone, kLineCounts, kRuntMeasures };

struct KindTexts {
    ClassID kind;
    const char* description;  // nullptr: the kind has no description
    // The option holding the number of a description with a number (key nullptr: a general description), and
    // the number the rule itself works with when the option is missing.
    RuleOption<int32> numberOption;
    const char* violation;  // nullptr: described by the rule itself when it checks a range
    ViolationValues values;
    const char* recommendedFix;
};

// The number option of a kind whose description shows none.
constexpr RuleOption<int32> kNoneOption{nullptr, 0};

const KindTexts kKindTexts[] = {
#define PELLIX_RULE_KIND(Class, Implementation, ClassOffset, ImplOffset, Script, Category, Attributes, Description, \
                         NumberOption, Violation, Values, RecommendedFix)                                           \
    {k##Class##Boss,     k##Description##Text,       k##NumberOption##Option,                                       \
     k##Violation##Text, ViolationValues::k##Values, k##RecommendedFix##Text},
#include "model/interfaces/RuleKinds.def"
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

// The database whose styles the rule's list names: the list's own, else the rule's, else the active workspace's.
IDataBase* StylesDataBase(const IPellixRule* rule) {
    const UIDList& styles = rule->GetStyles();
    IDataBase* db = styles.GetDataBase() ? styles.GetDataBase() : ::GetDataBase(rule);
    if (!db) {
        InterfacePtr<IWorkspace> active(QueryActiveWorkspace());
        db = ::GetDataBase(active);
    }
    return db;
}

bool IsContentsRule(const IPellixRule* rule) {
    return StylesOfRuleKind(RuleClassOf(rule)) == RuleStyles::kContentsStyles;
}

// Whether the rule applies to every style: to all paragraphs, or, for the contents kind, through a list that
// names none of the document's contents styles (the rule then examines every one).
bool CoversEveryStyle(const IPellixRule* rule) {
    if (rule->IsAllParaSelected()) return true;
    bool every = false;
    if (IsContentsRule(rule)) (void)ExaminedContentsStyles(rule, StylesDataBase(rule), &every);
    return every;
}

// The names of the rule's paragraph styles that can be found, in list order (`fullNames`: with the groups
// that hold them); the walk ends at the first style that cannot be found when `stopAtMissing`. A contents
// rule's names are those of the contents styles it examines.
std::vector<PMString> StyleNames(const IPellixRule* rule, bool fullNames, bool stopAtMissing) {
    std::vector<PMString> names;
    const UIDList& styles = rule->GetStyles();
    IDataBase* db = StylesDataBase(rule);
    if (IsContentsRule(rule)) {
        const UIDList examined = ExaminedContentsStyles(rule, db);
        for (UID uid : examined.GetUIDs())
            if (InterfacePtr<ITOCStyleInfo> contents(db, uid, UseDefaultIID()); contents)
                names.push_back(Untranslatable(contents->GetName()));  // a name the user gave
        return names;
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
    if (CoversEveryStyle(rule)) return Translated("0xBA400kAllStylesSetStringKey");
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
    if (options) options->GetData(PMString(texts.numberOption.key), ScriptData(), value, nullptr);
    int32 n = texts.numberOption.fallback;
    if (value.GetType() == ScriptData::s_int32) (void)value.GetInt32(&n);  // the type is checked: it cannot fail
    return n;
}

// Appends the and-word, leaving out its leading spaces where the text already ends in one (after the
// separator of a list of three or more), so that the join never shows two spaces.
void AppendAndWord(PMString& text) {
    const PMString word = Translated("0xBA400kAndStringKey");
    std::string_view rest(word.GetString());
    if (!text.GetString().empty() && text.GetString().back() == ' ')
        while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    text.Append(rest);
}

}  // namespace

PMString RuleDescription(ClassID ruleKind, const IPellixRule* rule) {
    const KindTexts* texts = TextsOf(ruleKind);
    if (!texts || !texts->description || !rule) return PMString();
    PMString description = Translated(texts->description);
    if (!texts->numberOption.key) {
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
            AppendAndWord(text);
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
    if (CoversEveryStyle(rule)) return Translated("0xBA400kAllStylesSetStringKey");
    const std::vector<PMString> names = StyleNames(rule, true, true);
    const size_t listed = IsContentsRule(rule) ? names.size() : size_t(rule->GetStyles().Length());
    PMString text;
    for (size_t i = 0; i < names.size(); ++i) {
        if (listed > 1 && i == listed - 1)
            AppendAndWord(text);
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
    if (texts->values != ViolationValues::kNone) {
        const ValueUnit unit = texts->values == ViolationValues::kLineCounts ? ValueUnit::kLines
                               : preferences->GetChartersForRuntsEnabled()   ? ValueUnit::kCharacters
                                                                             : ValueUnit::kPercent;
        StringUtils::ReplaceStringParameters(&text, ViolationValueText(second, unit), ViolationValueText(first, unit));
    }
    return Untranslatable(text);
}

PMString ViolationValueText(PMReal value, ValueUnit unit) {
    // Exactly one takes the singular; every other value, fractions included, the plural.
    const bool one = value == PMReal(1);
    const char* key = "0xBA400kRuntPercentUnitStringKey";
    if (unit == ValueUnit::kLines) key = one ? "0xBA400kLineUnitStringKey" : "0xBA400kLinesUnitStringKey";
    if (unit == ValueUnit::kCharacters)
        key = one ? "0xBA400kRuntCharacterUnitStringKey" : "0xBA400kRuntCharactersUnitStringKey";
    PMString text;
    text.AppendNumber(value, 3, false, true);
    text.Append(Translated(key));
    return Untranslatable(text);
}

PMString RecommendedFixMessage(ClassID ruleKind) {
    const KindTexts* texts = TextsOf(ruleKind);
    if (!texts || !texts->recommendedFix) return Untranslatable(PMString());
    return Untranslatable(Translated(texts->recommendedFix));
}

std::vector<StringTableEntry> RuleDescriptionStrings() {
    return {
        {"0xBA400kPellixRuleModifyAttributesStringKey", "adjusting ^1"},
        {"0xBA400kAllStylesSetStringKey", "in all paragraph styles"},
        {"0xBA400kPellixRuleParagraphsStyleWithStringKey", "in paragraphs styled ^1"},
        {"0xBA400kCommaSeparatorStringKey", ", "},
        {"0xBA400kAndStringKey", " and "},
        {"0xBA400kkNoAttributesAreSetNopeTheyreNotStringKey", "no attributes"},
        {"0xBA400kRuntCharacterUnitStringKey", " character"},
        {"0xBA400kRuntCharactersUnitStringKey", " characters"},
        {"0xBA400kLineUnitStringKey", " line"},
        {"0xBA400kLinesUnitStringKey", " lines"},
        {"0xBA400kRuntPercentUnitStringKey", "%"},
    };
}

}  // namespace corvane::model

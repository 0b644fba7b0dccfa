// Fitting styles declared in a document description: the section "fittingStyles", which the host's reader
// hands to the model once the document is built and the document responder has given it the session's
// styles. Each style is made (or, when the document has a style of that name, its rules are replaced) through
// the facade's commands, with its rules, their styles, attribute records and options:
//
//   "fittingStyles": {"Body Widows": {"rules": [
//       {"kind": "paragraphWidowsOrphans", "styles": ["Body"],
//        "attributes": ["wordSpacing", {"kind": "tracking", "steps": 5, "minimum": -20, "maximum": 0}]}]}}
//
// host/desc/DocumentDescription.md describes the section for users.
#include "larchmoss/Accessors.h"
#include "model/catalogue/AttributeCatalogue.h"
#include "model/catalogue/PossibleAttributes.h"
#include "model/catalogue/RuleCatalogue.h"
#include "model/catalogue/ShownNames.h"
#include "model/commands/FacadeOperations.h"
#include "model/commands/StyleRules.h"
#include "model/interfaces/IPellixRuleData.h"
#include "model/interfaces/IVessaStyle.h"
#include "model/interfaces/IVessaStyleNameTable.h"
#include "model/interfaces/ModelIDs.h"

#include "cmd/ICommand.h"
#include "db/IDocument.h"
#include "db/IWorkspace.h"
#include "desc/IDescriptionSection.h"
#include "objmodel/IDataBase.h"
#include "objmodel/IServiceProvider.h"
#include "objmodel/ObjectModel.h"
#include "text/IStyles.h"
#include "text/ITOCStyles.h"

#include <cctype>
#include <cmath>
#include <initializer_list>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace corvane::model {
namespace {

using Info = IPellixRule::PellixAttributeInfo;

constexpr const char* kSectionName = "fittingStyles";

// A refused section; the message names the place.
struct Refusal : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void Refuse(const DescriptionValue& at, const std::string& what) {
    throw Refusal(at.Where() + ": " + what);
}

void Expect(const DescriptionValue& value, DescriptionValue::Kind kind) {
    if (value.GetKind() != kind) Refuse(value, std::string(DescriptionValue::KindName(kind)) + " is expected");
}

// An object whose keys are all among `allowed`.
void ExpectObject(const DescriptionValue& value, std::initializer_list<const char*> allowed) {
    Expect(value, DescriptionValue::kObject);
    for (int32 i = 0; i < value.Count(); ++i) {
        const std::string key = value.KeyAt(i);
        bool known = false;
        for (const char* a : allowed) known = known || key == a;
        if (!known) Refuse(value, "unknown key \"" + key + "\"");
    }
}

// A list of at least one element.
void ExpectList(const DescriptionValue& value) {
    if (value.GetKind() != DescriptionValue::kList || value.Count() < 1)
        Refuse(value, "a list of at least one element is expected");
}

int32 WholeNumber(const DescriptionValue& value, int32 lo, int32 hi) {
    if (!value.IsInteger() || value.GetNumber() < lo || value.GetNumber() > hi)
        Refuse(value, "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) + " is expected");
    return static_cast<int32>(value.GetNumber());
}

// The rules one fitting style may hold. A style refuses a rule equal to one it has, so each rule read is
// compared with those before it: the limit keeps that, and checking every rule at every paragraph, bounded.
constexpr int32 kMostRules = 1000;

// Steps and limits of an attribute record, in the record's own unit (percent, points, thousandths of an em).
constexpr double kLargestLimit = 100000;

double Limit(const DescriptionValue& value) {
    Expect(value, DescriptionValue::kNumber);
    const double v = value.GetNumber();
    if (!std::isfinite(v) || std::fabs(v) > kLargestLimit)
        Refuse(value, "a number from -100000 to 100000 is expected");
    return v;
}

std::string NumberText(double v) {
    std::ostringstream text;
    text << v;
    return text.str();
}

bool16 Switch(const DescriptionValue& value) {
    Expect(value, DescriptionValue::kBoolean);
    return value.GetBoolean() ? kTrue : kFalse;
}

bool Has(const DescriptionValue& object, const char* key) {
    return object.Member(key).GetKind() != DescriptionValue::kMissing;
}

// The names a description gives the kinds of adjustable attribute: their enumerators with a small first
// letter ("wordSpacing").
std::string AttributeKindName(int32 kind) {
    static const char* const kEnumerators[] = {
#define PELLIX_ATTRIBUTE_KIND(Kind, ...) #Kind,
#include "model/interfaces/AttributeKinds.def"
    };
    if (kind < 0 || kind >= IPellixRule::kPellixAttributeCount) return {};
    std::string name = kEnumerators[kind];
    name[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
    return name;
}

// The rule kinds by the names a description gives them.
struct NamedRuleKind {
    const char* name;
    ClassID kind;
};
const NamedRuleKind kRuleKindNames[] = {
    {"storyOverset", kPellixRuleFixStoryOversetsBoss},
    {"balanceColumns", kPellixRuleBalanceColumnsBoss},
    {"runts", kPellixRuleFixParagraphWidowsBoss},
    {"atLeastLines", kPellixRuleFitParagraphToMinLineCountBoss},
    {"atMostLines", kPellixRuleFitParagraphToMaxLineCountBoss},
    {"exactLines", kPellixRuleFitParagraphToExactLineCountBoss},
    {"columnHoles", kPellixRuleFillColumnHolesBoss},
    {"shortLastColumn", kPellixRuleAdjustLastColumnBoss},
    {"widowsOrOrphans", kPellixRuleFixWidowsOrOrphansBoss},
    {"keepViolations", kPellixRuleFixKeepViolationsBoss},
    {"tableWidowsOrphans", kPellixRuleFixTableWidowsOrphansBoss},
    {"indexWidowsOrphans", kPellixRuleFixIndexWidowsOrphansBoss},
    {"paragraphWidowsOrphans", kPellixRuleFixParagraphWidowsOrphansBoss},
    {"listWidowsOrphans", kPellixRuleFixListWidowsOrphansBoss},
    {"contentsWidowsOrphans", kPellixRuleFixTocWidowsOrphansBoss},
};

ClassID RuleKind(const DescriptionValue& value) {
    Expect(value, DescriptionValue::kText);
    const std::string name = value.GetText();
    std::string known;
    for (const NamedRuleKind& k : kRuleKindNames) {
        if (name == k.name) return k.kind;
        known += std::string(known.empty() ? "" : ", ") + k.name;
    }
    Refuse(value, "no rule kind named \"" + name + "\" (the kinds: " + known + ")");
}

// The keep values of a keep record: "first" and "last" lines kept together; the "lines" kept with the next
// paragraph and the two switches of the keep options; the "first" and "last" rows kept together (a number
// of rows, or false for none).
void ReadKeepValues(const DescriptionValue& value, Info& record) {
    switch (record.kind) {
    case IPellixRule::KeepLinesTogether:
        ExpectObject(value, {"kind", "first", "last"});
        if (Has(value, "first")) record.keepLinesStart = WholeNumber(value.Member("first"), 1, 100);
        if (Has(value, "last")) record.keepLinesEnd = WholeNumber(value.Member("last"), 1, 100);
        break;
    case IPellixRule::KeepOptions:
        ExpectObject(value, {"kind", "lines", "keep", "keepWithNext"});
        if (Has(value, "lines")) record.keepOptionsValue = WholeNumber(value.Member("lines"), 0, 100);
        if (Has(value, "keep")) record.keepOptionsFirst = Switch(value.Member("keep"));
        if (Has(value, "keepWithNext")) record.keepOptionsSecond = Switch(value.Member("keepWithNext"));
        break;
    default: {
        ExpectObject(value, {"kind", "first", "last"});
        auto rows = [](const DescriptionValue& v, bool16& on, int32& count) {
            if (v.GetKind() == DescriptionValue::kBoolean && !v.GetBoolean()) {
                on = kFalse;
                return;
            }
            if (v.GetKind() != DescriptionValue::kNumber) Refuse(v, "a number of rows or false is expected");
            count = WholeNumber(v, 1, 1000);
            on = kTrue;
        };
        if (Has(value, "first")) rows(value.Member("first"), record.keepRowsFirst, record.keepRowsFirstValue);
        if (Has(value, "last")) rows(value.Member("last"), record.keepRowsSecond, record.keepRowsSecondValue);
        break;
    }
    }
}

void ReadLimits(const DescriptionValue& value, Info& record) {
    ExpectObject(value, {"kind", "steps", "minimum", "maximum"});
    if (Has(value, "steps")) {
        // One message for both ends: a count of steps above 0, at most as large as a limit may be.
        const DescriptionValue& steps = value.Member("steps");
        Expect(steps, DescriptionValue::kNumber);
        const double v = steps.GetNumber();
        if (!(v > 0 && v <= kLargestLimit)) Refuse(steps, "a number above 0 and at most 100000 is expected");
        record.steps = v;
    }
    if (Has(value, "minimum")) record.minimum = Limit(value.Member("minimum"));
    if (Has(value, "maximum")) record.maximum = Limit(value.Member("maximum"));
    if (record.minimum.Get() > record.maximum.Get())
        Refuse(value, "the minimum " + NumberText(record.minimum.Get()) + " is above the maximum " +
                          NumberText(record.maximum.Get()));
    // Steps go from the text as it stands (no change) towards either limit: a range without 0 would be
    // stepped into from outside and never reached.
    if (record.minimum.Get() > 0 || record.maximum.Get() < 0)
        Refuse(value, "the range " + NumberText(record.minimum.Get()) + " to " + NumberText(record.maximum.Get()) +
                          " leaves out 0: the minimum (the change towards less room) is 0 or below, the maximum "
                          "(towards more room) 0 or above");
}

// One attribute record of a rule of `ruleKind`: a name (the kind's default record for the style), or an
// object with the name and the values that differ from the default.
Info AttributeRecord(const DescriptionValue& value, ClassID ruleKind, const IVessaStyle* style) {
    const bool named = value.GetKind() == DescriptionValue::kText;
    if (!named) Expect(value, DescriptionValue::kObject);
    const DescriptionValue kindValue = named ? value : value.Member("kind");
    Expect(kindValue, DescriptionValue::kText);
    const std::string name = kindValue.GetText();
    std::string offered;
    for (const Info& possible : PossibleAttributes(ruleKind, style)) {
        const std::string possibleName = AttributeKindName(possible.kind);
        offered += std::string(offered.empty() ? "" : ", ") + possibleName;
        if (possibleName != name) continue;
        Info record = DefaultAttributeInfo(possible.kind, style);
        const AttributeKind* entry = FindAttributeKind(possible.kind);
        if (!named && entry && entry->limits == LimitReading::kKeep)
            ReadKeepValues(value, record);
        else if (!named)
            ReadLimits(value, record);
        return record;
    }
    Refuse(kindValue, "the rule kind does not adjust \"" + name + "\" (it adjusts " + offered + ")");
}

// The rule options the kinds read, by their stored keys and types.
enum class OptionType { kInt32, kReal, kBoolean, kString };
struct KnownOption {
    const char* key;
    OptionType type;
};
const KnownOption kKnownOptions[] = {
#define PELLIX_RULE_OPTION(Name, Key, Type, Fallback) {Key, OptionType::k##Type},
#include "model/interfaces/RuleKinds.def"
};

const KnownOption* FindOption(const std::string& key) {
    for (const KnownOption& option : kKnownOptions)
        if (key == option.key) return &option;
    return nullptr;
}

std::string OptionKeys() {
    std::string keys;
    for (const KnownOption& option : kKnownOptions) keys += std::string(keys.empty() ? "" : ", ") + option.key;
    return keys;
}

// The option's value as the rules store it. What it takes is judged as every road to a rule's options judges it
// (FitOptionValue); a value it does not take is refused with what the option takes.
ScriptData OptionValue(const std::string& key, const DescriptionValue& value, OptionType type) {
    ScriptData given;  // empty for a value no option takes (a list, an object, null)
    switch (value.GetKind()) {
    case DescriptionValue::kNumber: given = ScriptData::FromReal(value.GetNumber()); break;
    case DescriptionValue::kBoolean: given = ScriptData::FromBoolean(value.GetBoolean() ? kTrue : kFalse); break;
    case DescriptionValue::kText: given = ScriptData::FromString(PMString(value.GetText())); break;
    default: break;
    }
    ScriptData stored;
    if (FitOptionValue(PMString(key), given, &stored) == OptionFit::kFits) return stored;
    // The whole-number options count lines, which a rule needs at least one of; the real ones are numbers of
    // characters, percent or points, none of which is below 0.
    switch (type) {
    case OptionType::kInt32: Refuse(value, "a whole number from 1 to 2147483647 is expected");
    case OptionType::kReal:
        Expect(value, DescriptionValue::kNumber);
        Refuse(value, "a number from 0 to 100000 is expected");
    case OptionType::kBoolean: Expect(value, DescriptionValue::kBoolean); break;
    case OptionType::kString: Expect(value, DescriptionValue::kText); break;
    }
    Refuse(value, "the option does not take this value");
}

// Reads one description section into a document's workspace.
class SectionReader {
public:
    SectionReader(IDataBase* db, IWorkspace* workspace) : fDB(db), fWorkspace(workspace) {}

    void ReadStyles(const DescriptionValue& styles) {
        Expect(styles, DescriptionValue::kObject);
        for (int32 i = 0; i < styles.Count(); ++i) ReadStyle(styles.KeyAt(i), styles.At(i));
    }

private:
    void ReadStyle(const std::string& name, const DescriptionValue& value) {
        if (name.empty()) Refuse(value, "a fitting style needs a name");
        ExpectObject(value, {"rules"});
        const DescriptionValue rules = value.Member("rules");
        ExpectList(rules);
        if (rules.Count() > kMostRules)
            Refuse(rules, "a fitting style holds at most " + std::to_string(kMostRules) + " rules");
        const UIDRef style = EmptyStyle(name, value);
        for (int32 i = 0; i < rules.Count(); ++i) ReadRule(style, rules.At(i));
    }

    // The style of that name without rules: a style the document has (from the session, or "[Default]"), found
    // by the name it is stored under or the name it shows ("Fix Runts"), gives up its rules to the described
    // ones; any other is made. One style declared twice (by both its names) would lose the first rules.
    UIDRef EmptyStyle(const std::string& name, const DescriptionValue& at) {
        if (InterfacePtr<IVessaStyle> existing(QueryStyleByName(PMString(name), fWorkspace)); existing) {
            const UIDRef ref(fDB, ::GetUID(existing));
            for (const auto& [earlier, declaredAs] : fDeclared)
                if (earlier == ref.GetUID())
                    Refuse(at, "the fitting style \"" + declaredAs + "\" is declared here a second time");
            UIDList rules;
            if (GetRulesInStyle(ref, rules) != kSuccess || DeleteRules(ref, rules) != kSuccess)
                Refuse(at, "the rules of the document's style of that name could not be replaced");
            fDeclared.emplace_back(ref.GetUID(), name);
            return ref;
        }
        UIDRef made;
        // A name the description gives is stored as written, never looked up as the key of a text to show.
        if (ErrorCode e = CreateStyle(Untranslatable(PMString(name)), fWorkspace, &made);
            e != kSuccess || !made.GetDataBase())
            Refuse(at, "the style cannot be made: " + ErrorText(e));
        fDeclared.emplace_back(made.GetUID(), name);
        return made;
    }

    void ReadRule(const UIDRef& style, const DescriptionValue& rule) {
        ExpectObject(rule, {"kind", "styles", "attributes", "options"});
        const ClassID kind = RuleKind(rule.Member("kind"));
        InterfacePtr<IVessaStyle> owner(style, UseDefaultIID());
        const DescriptionValue attributes = Attributes(rule, kind);
        ICorvaneFacade::AttributeVector records;
        for (int32 i = 0; i < attributes.Count(); ++i) {
            const Info record = AttributeRecord(attributes.At(i), kind, owner);
            for (const Info& earlier : records)
                if (earlier.IsSameKind(record)) Refuse(attributes.At(i), "the attribute is named twice");
            records.push_back(record);
        }
        UIDList styles(fDB);
        int16 allParagraphs = kTrue;
        if (Has(rule, "styles")) {
            styles = StylesNamed(rule.Member("styles"), kind);
            allParagraphs = kFalse;
        }
        InterfacePtr<IPellixRuleData> options(CreateObject2<IPellixRuleData>(kPellixRuleDataHolderBoss));
        if (Has(rule, "options")) ReadOptions(rule.Member("options"), options);
        UIDRef created;
        const ErrorCode e = CreateRule(style, created, kind, styles, allParagraphs, records, options);
        if (e == kPellixDuplicateRuleError)
            Refuse(rule, "the rule equals an earlier rule of the style (the same kind, styles, attributes and options; "
                         "an attribute's steps and limits take no part)");
        if (e != kSuccess) Refuse(rule, "the rule cannot be made: " + ErrorText(e));
    }

    // The attribute records of a rule: at least one for a kind that repairs; none needed by the two kinds that
    // repair nothing, which may still list some (or an empty list).
    static DescriptionValue Attributes(const DescriptionValue& rule, ClassID kind) {
        const DescriptionValue attributes = rule.Member("attributes");
        if (RuleKindRepairs(kind))
            ExpectList(attributes);
        else if (attributes.GetKind() != DescriptionValue::kMissing)
            Expect(attributes, DescriptionValue::kList);
        return attributes;
    }

    // The styles a rule is restricted to, by name: paragraph styles, or a contents rule's contents styles.
    UIDList StylesNamed(const DescriptionValue& names, ClassID kind) {
        const RuleStyles takes = StylesOfRuleKind(kind);
        if (takes == RuleStyles::kNone) Refuse(names, "rules of this kind are not restricted to styles");
        ExpectList(names);
        UIDList styles(fDB);
        for (int32 i = 0; i < names.Count(); ++i) {
            const DescriptionValue name = names.At(i);
            Expect(name, DescriptionValue::kText);
            const UID found = takes == RuleStyles::kContentsStyles ? ContentsStyle(name.GetText())
                                                                   : ParagraphStyle(name.GetText());
            if (!found.IsValid())
                Refuse(name, std::string("no ") +
                                 (takes == RuleStyles::kContentsStyles ? "contents" : "paragraph") +
                                 " style named \"" + name.GetText() + "\"");
            if (styles.Contains(found)) Refuse(name, "the style is named twice");
            styles.Append(found);
        }
        return styles;
    }

    UID ParagraphStyle(const std::string& name) const {
        InterfacePtr<IStyleGroupManager> manager(StyleUtils::QueryStyleManager(fDB, IStyleInfo::kParagraphStyle));
        return manager ? manager->FindByName(PMString(name)) : kInvalidUID;
    }

    UID ContentsStyle(const std::string& name) const {
        UIDList styles(fDB);
        (void)larchmoss::Accessors().GetTOCStyles(fDB, styles);  // none listed: the name is not found
        for (UID uid : styles.GetUIDs())
            if (InterfacePtr<ITOCStyleInfo> style(fDB, uid, UseDefaultIID());
                style && style->GetName() == PMString(name))
                return uid;
        return kInvalidUID;
    }

    // The options by the keys the rules store them under, each of its option's type: a whole number, any
    // number, true or false, or a string.
    static void ReadOptions(const DescriptionValue& options, IPellixRuleData* store) {
        Expect(options, DescriptionValue::kObject);
        for (int32 i = 0; i < options.Count(); ++i) {
            const std::string key = options.KeyAt(i);
            const KnownOption* option = FindOption(key);
            if (!option) Refuse(options, "no rule option \"" + key + "\" (the options: " + OptionKeys() + ")");
            if (store) store->SetData(Untranslatable(PMString(key)), OptionValue(key, options.At(i), option->type));
        }
    }

    static std::string ErrorText(ErrorCode e) { return ErrorUtils::PMGetErrorString(e).GetString(); }

    IDataBase* fDB;
    IWorkspace* fWorkspace;
    std::vector<std::pair<UID, std::string>> fDeclared;  // the styles read so far, by the names declared
};

class DescribedFittingStyles final : public CPMUnknown<IDescriptionSection> {
public:
    explicit DescribedFittingStyles(IPMUnknown* boss) : CPMUnknown<IDescriptionSection>(boss) {}

    std::string GetSectionName() const override { return kSectionName; }

    bool ReadSection(const UIDRef& document, const DescriptionValue& section, std::string* message) override {
        InterfacePtr<IDocument> doc(document, UseDefaultIID());
        InterfacePtr<IWorkspace> workspace(doc ? doc->GetDocWorkSpace() : UIDRef(), UseDefaultIID());
        InterfacePtr<IVessaStyleNameTable> table(workspace, UseDefaultIID());
        if (!workspace || !table) {
            if (message) *message = section.Where() + ": the document has no fitting styles";
            return false;
        }
        // The described styles join the document's; the current style stays the one it had.
        const UID current = table->GetCurrentStyle();
        try {
            // The styles' commands as one sequence: what observes the styles hears of them once, when all are there.
            CmdUtils::SequenceContext sequence;
            SectionReader(document.GetDataBase(), workspace).ReadStyles(section);
        } catch (const Refusal& refusal) {
            ErrorUtils::PMSetGlobalErrorCode(kSuccess);  // told through the message
            if (message) *message = refusal.what();
            return false;
        }
        if (current.IsValid() && table->GetCurrentStyle() != current)
            (void)SetCurrentStyle(UIDRef(document.GetDataBase(), ::GetUID(table)), current);  // a nicety only
        return true;
    }
};

class DescribedFittingStylesProvider final : public CServiceProvider {
public:
    explicit DescribedFittingStylesProvider(IPMUnknown* boss) : CServiceProvider(boss, {kDescriptionSectionService}) {}
};

}  // namespace
}  // namespace corvane::model

CREATE_PMINTERFACE(corvane::model::DescribedFittingStyles, kVessaDescribedStylesImpl);
CREATE_PMINTERFACE(corvane::model::DescribedFittingStylesProvider, kVessaDescribedStylesProviderImpl);

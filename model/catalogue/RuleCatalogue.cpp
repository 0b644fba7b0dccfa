#include "model/catalogue/RuleCatalogue.h"

#include "cmd/CommandData.h"
#include "model/interfaces/IPellixPrivateUtils.h"
#include "model/interfaces/IVessaStyle.h"
#include "objmodel/ObjectModel.h"
#include "text/TextIDs.h"

#include <algorithm>
#include <array>

namespace corvane::model {
namespace {

struct RuleKindEntry {
    ClassID kind;
    IPellixRule::RuleCategory category;
    ScriptID scriptID;
};

// Every rule kind with its category and scripting type. The keep-violation kind is a column rule, as its
// rule objects answer, so that code holding only its class widens ranges to columns like the runner does.
constexpr std::array<RuleKindEntry, 15> kRuleKinds{{
    {kPellixRuleFixStoryOversetsBoss, IPellixRule::kStoryRule, FourCharCode("tfOr")},
    {kPellixRuleBalanceColumnsBoss, IPellixRule::kColumnRule, FourCharCode("tfBr")},
    {kPellixRuleFixParagraphWidowsBoss, IPellixRule::kParagraphRule, FourCharCode("tfWr")},
    {kPellixRuleFitParagraphToMinLineCountBoss, IPellixRule::kParagraphRule, FourCharCode("tfNl")},
    {kPellixRuleFitParagraphToMaxLineCountBoss, IPellixRule::kParagraphRule, FourCharCode("tfMl")},
    {kPellixRuleFitParagraphToExactLineCountBoss, IPellixRule::kParagraphRule, FourCharCode("tfXl")},
    {kPellixRuleFillColumnHolesBoss, IPellixRule::kColumnRule, FourCharCode("fchT")},
    {kPellixRuleAdjustLastColumnBoss, IPellixRule::kStoryRule, FourCharCode("fcsE")},
    {kPellixRuleFixWidowsOrOrphansBoss, IPellixRule::kParagraphRule, FourCharCode("twor")},
    {kPellixRuleFixKeepViolationsBoss, IPellixRule::kColumnRule, ScriptID(0)},
    {kPellixRuleFixTableWidowsOrphansBoss, IPellixRule::kParagraphRule, FourCharCode("ttwo")},
    {kPellixRuleFixIndexWidowsOrphansBoss, IPellixRule::kParagraphRule, FourCharCode("tiwo")},
    {kPellixRuleFixParagraphWidowsOrphansBoss, IPellixRule::kParagraphRule, FourCharCode("tpwo")},
    {kPellixRuleFixListWidowsOrphansBoss, IPellixRule::kParagraphRule, FourCharCode("tlwo")},
    {kPellixRuleFixTocWidowsOrphansBoss, IPellixRule::kParagraphRule, FourCharCode("towo")},
}};

const RuleKindEntry* FindKind(ClassID kind) {
    auto it =
        std::find_if(kRuleKinds.begin(), kRuleKinds.end(), [kind](const RuleKindEntry& e) { return e.kind == kind; });
    return it == kRuleKinds.end() ? nullptr : &*it;
}

struct AttributeEntry {
    const char* nameKey;
    int32 unit;
};

constexpr std::array<AttributeEntry, IPellixRule::kPellixAttributeCount> kAttributes{{
    {"0xBA400kSpaceBeforeStringKey", IPellixPrivateUtils::kDistanceUnit},
    {"0xBA400kSpaceAfterStringKey", IPellixPrivateUtils::kDistanceUnit},
    {"0xBA400kLeadingStringKey", IPellixPrivateUtils::kTypeSizeUnit},
    {"0xBA400kFontSizeStringKey", IPellixPrivateUtils::kTypeSizeUnit},
    {"0xBA400kTrackingStringKey", IPellixPrivateUtils::kTrackingUnit},
    {"0xBA400kWordSpacingStringKey", IPellixPrivateUtils::kPercentUnit},
    {"0xBA400kLetterSpacingStringKey", IPellixPrivateUtils::kPercentUnit},
    {"0xBA400kGlyphScalingStringKey", IPellixPrivateUtils::kPercentUnit},
    {"0xBA400kHorizontalScalingStringKey", IPellixPrivateUtils::kPercentUnit},
    {"0xBA400kVerticalScale_1_StringKey", IPellixPrivateUtils::kPercentUnit},
    {"0xBA400kAutoLeading_1_StringKey", IPellixPrivateUtils::kPercentUnit},
    {"0xBA400kTextFrameHeight_1_StringKey", IPellixPrivateUtils::kDistanceUnit},
    {"0xBA400kMiniSpaceBeforeFootnote_1_StringKey", IPellixPrivateUtils::kDistanceUnit},
    {"0xBA400kSpaceBetweenFootnote_1_StringKey", IPellixPrivateUtils::kDistanceUnit},
    {"0xBA400kSpaceBetweenStringKey", IPellixPrivateUtils::kDistanceUnit},
    {"0xBA400kKeepLinesTogetherStringKey", IPellixPrivateUtils::kKeepLinesUnit},
    {"0xBA400kKeepOptionsStringKey", IPellixPrivateUtils::kKeepOptionsUnit},
    {"0xBA400kKeepRowsTogetherStringKey", IPellixPrivateUtils::kKeepRowsUnit},
}};

bool IsAttributeKind(int32 kind) { return kind >= 0 && kind < IPellixRule::kPellixAttributeCount; }

// Text attributes the system changes and tracks, by strand: removing tracked changes re-applies each one
// on its strand, and skips an attribute that has none. Horizontal and vertical scale ride on characters; the
// auto-leading factor, the minimum space before footnotes and the keep attributes (tracked as numeric
// deltas like the others) on paragraphs.
constexpr std::array<ClassID, 6> kCharacterAttributes{kTextAttrPointSizeBoss,   kTextAttrTrackingBoss,
                                                      kTextAttrLeadingBoss,     kTextAttrXGlyphScaleBoss,
                                                      kTextAttrYGlyphScaleBoss, kPellixAutoLeadingAttr};
constexpr std::array<ClassID, 20> kParagraphAttributes{kTextAttrSpaceBeforeBoss,
                                                       kTextAttrSpaceAfterBoss,
                                                       kTextAttrWordSpaceDesiredBoss,
                                                       kTextAttrWordSpaceMaxBoss,
                                                       kTextAttrWordSpaceMinBoss,
                                                       kTextAttrLetterSpaceDesiredBoss,
                                                       kTextAttrLetterSpaceMaxBoss,
                                                       kTextAttrLetterSpaceMinBoss,
                                                       kTextAttrGlyphScaleDesiredBoss,
                                                       kTextAttrGlyphScaleMaxBoss,
                                                       kTextAttrGlyphScaleMinBoss,
                                                       kTextAttrSpaceBetweenParasBoss,
                                                       kTextAttrAutoLeadingBoss,
                                                       kTextAttrMinSpaceBeforeFootnoteBoss,
                                                       kTextAttrKeepLinesTogetherBoss,
                                                       kTextAttrKeepFirstLinesBoss,
                                                       kTextAttrKeepLastLinesBoss,
                                                       kTextAttrKeepWithNextBoss,
                                                       kTextAttrKeepBoss,
                                                       kTextAttrKeepRowsTogetherBoss};

template <size_t N>
bool Contains(const std::array<ClassID, N>& list, ClassID c) {
    return std::find(list.begin(), list.end(), c) != list.end();
}

}  // namespace

IPellixRule::RuleCategory RuleCategory(ClassID ruleKind) {
    const RuleKindEntry* e = FindKind(ruleKind);
    return e ? e->category : IPellixRule::kNoRuleCategory;
}

ScriptID RuleScriptID(ClassID ruleKind) {
    const RuleKindEntry* e = FindKind(ruleKind);
    return e ? e->scriptID : ScriptID(0);
}

ClassID RuleClassOfScriptID(ScriptID scriptID) {
    if (!scriptID.IsValid()) return kInvalidClass;
    for (const RuleKindEntry& e : kRuleKinds)
        if (e.scriptID == scriptID) return e.kind;
    return kInvalidClass;
}

PMString RuleCategoryName(IPellixRule::RuleCategory category) {
    switch (category) {
    case IPellixRule::kParagraphRule: return "0xBA400kParagraphRulesStringKey";
    case IPellixRule::kColumnRule: return "0xBA400kColumnRulesStringKey";
    case IPellixRule::kStoryRule: return "0xBA400kStoryRulesStringKey";
    default: return PMString();
    }
}

PMString AttributeName(int32 kind) {
    return IsAttributeKind(kind) ? PMString(kAttributes[static_cast<size_t>(kind)].nameKey) : PMString();
}

int32 AttributeMeasuringUnit(int32 kind) {
    return IsAttributeKind(kind) ? kAttributes[static_cast<size_t>(kind)].unit : 0;
}

ClassID AttributeStrand(ClassID attribute) {
    if (Contains(kCharacterAttributes, attribute)) return kCharAttrStrand;
    if (Contains(kParagraphAttributes, attribute)) return kParaAttrStrand;
    return kInvalidClass;
}

IPellixRule::PellixAttributeInfo DefaultAttributeInfo(int32 kind, const IVessaStyle* style) {
    IPellixRule::PellixAttributeInfo info;
    info.kind = kind;
    auto fromStyle = [&info, style](const PMReal& (IVessaStyle::*steps)() const,
                                    const PMReal& (IVessaStyle::*minimum)() const,
                                    const PMReal& (IVessaStyle::*maximum)() const) {
        if (!style) return;
        info.steps = (style->*steps)();
        info.minimum = (style->*minimum)();
        info.maximum = (style->*maximum)();
    };
#define PELLIX_FROM_STYLE(Element)                                                                        \
    fromStyle(&IVessaStyle::GetSteps##Element##Adjustment, &IVessaStyle::GetMinimum##Element##Adjustment, \
              &IVessaStyle::GetMaximum##Element##Adjustment)
    switch (kind) {
    case IPellixRule::SpaceBefore: PELLIX_FROM_STYLE(SpaceBefore); break;
    case IPellixRule::SpaceAfter: PELLIX_FROM_STYLE(SpaceAfter); break;
    case IPellixRule::Leading: PELLIX_FROM_STYLE(Leading); break;
    case IPellixRule::FontSize: PELLIX_FROM_STYLE(FontSize); break;
    case IPellixRule::Tracking: PELLIX_FROM_STYLE(Tracking); break;
    case IPellixRule::WordSpacing: PELLIX_FROM_STYLE(WordSpacing); break;
    case IPellixRule::LetterSpacing: PELLIX_FROM_STYLE(LetterSpacing); break;
    case IPellixRule::GlyphScaling: PELLIX_FROM_STYLE(GlyphScaling); break;
    case IPellixRule::HorizontalScaling: PELLIX_FROM_STYLE(HorizontalScale); break;
    case IPellixRule::AutoLeading: PELLIX_FROM_STYLE(AutoLeading); break;
    case IPellixRule::TextFrameHeight: PELLIX_FROM_STYLE(TextFrameHeight); break;
    case IPellixRule::MiniSpaceBeforeFootnote: PELLIX_FROM_STYLE(MiniSpaceBeforeFootnote); break;
    case IPellixRule::SpaceBetweenFootnote: PELLIX_FROM_STYLE(SpaceBetweenFootnote); break;
    case IPellixRule::SpaceBetween:
        // Fixed limits: the style's own space-between element is not read here.
        info.steps = 10;
        info.minimum = -3;
        info.maximum = 6;
        break;
    case IPellixRule::KeepLinesTogether:
        info.keepLinesStart = 2;
        info.keepLinesEnd = 2;
        break;
    case IPellixRule::KeepOptions:
        info.keepOptionsValue = 2;
        info.keepOptionsFirst = kTrue;
        info.keepOptionsSecond = kTrue;
        break;
    default: break;
    }
#undef PELLIX_FROM_STYLE
    return info;
}

}  // namespace corvane::model

namespace corvane::model {

ClassID RuleClassOf(const IPellixRule* rule) {
    if (!rule) return kInvalidClass;
    const UIDRef& styleRef = rule->GetPellixStyle();
    if (InterfacePtr<IVessaStyle> style(styleRef, UseDefaultIID()); style) {
        // A rule listed by a persistent style is a rule object: its class is its kind.
        const bool persistent = ObjectModel::GetImplementation(::GetClass(style), IID_IVESSASTYLE) != kVessaStyleImpl;
        return persistent ? ::GetClass(rule) : kInvalidClass;
    }
    // A placeholder names the kind it stands for in its class-ID data.
    InterfacePtr<const IClassIDData> classData(rule, UseDefaultIID());
    return classData ? classData->GetClassID() : kInvalidClass;
}

}  // namespace corvane::model

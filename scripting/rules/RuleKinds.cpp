/*
 * Holds the script tables of rule kinds and adjusted attributes, each built once on first use. It
 * maps between them by linear scans: a rule class to its kind enumerator, an attribute enumerator
 * to its row, and an attribute kind to a list item. The rule provider uses these lookups to read a
 * rule's kind and to read and write its attribute list. The run results also use the class lookup
 * to name the kind of each violation.
 */
#include "scripting/rules/RuleKinds.h"

// Six widow-and-orphan kinds share the enumerator 'trwo' and its name, and differ only in type and
// class. The map from class to enumerator is therefore many-to-one, and an enumerator alone does
// not pick out one kind.
const std::vector<ScriptRuleKind>& ScriptRuleKinds() {
    // clang-format off
    static const std::vector<ScriptRuleKind> kinds{
        {MakeScriptID("tfOr"), ClassID(0xBA415), MakeScriptID("trfo"), "StoryOversetRule", "storyOversetRules", "storyOverset"},
        {MakeScriptID("tfBr"), ClassID(0xBA416), MakeScriptID("trbc"), "BalanceColumnsRule", "balanceColumnsRules", "balanceColumns"},
        {MakeScriptID("tfWr"), ClassID(0xBA417), MakeScriptID("trfw"), "RuntRule", "runtRules", "runts"},
        {MakeScriptID("tfNl"), ClassID(0xBA418), MakeScriptID("trpm"), "MinimumLineCountRule", "minimumLineCountRules", "minimumLineCount"},
        {MakeScriptID("tfMl"), ClassID(0xBA419), MakeScriptID("trpx"), "MaximumLineCountRule", "maximumLineCountRules", "maximumLineCount"},
        {MakeScriptID("tfXl"), ClassID(0xBA41A), MakeScriptID("t8pe"), "ExactLineCountRule", "exactLineCountRules", "exactLineCount"},
        {MakeScriptID("fchT"), ClassID(0xBA426), MakeScriptID("trfh"), "ColumnHoleRule", "columnHoleRules", "columnHoles"},
        {MakeScriptID("fcsE"), ClassID(0xBA427), MakeScriptID("trce"), "ShortLastColumnRule", "shortLastColumnRules", "shortLastColumn"},
        {MakeScriptID("twor"), ClassID(0xBA42B), MakeScriptID("trwo"), "WidowOrOrphanRule", "widowOrOrphanRules", "widowsAndOrphans"},
        {MakeScriptID("ttwo"), ClassID(0xBA42F), MakeScriptID("trwo"), "TableWidowOrphanRule", "tableWidowOrphanRules", "widowsAndOrphans"},
        {MakeScriptID("tiwo"), ClassID(0xBA430), MakeScriptID("trwo"), "IndexWidowOrphanRule", "indexWidowOrphanRules", "widowsAndOrphans"},
        {MakeScriptID("tpwo"), ClassID(0xBA431), MakeScriptID("trwo"), "ParagraphWidowOrphanRule", "paragraphWidowOrphanRules", "widowsAndOrphans"},
        {MakeScriptID("tlwo"), ClassID(0xBA432), MakeScriptID("trwo"), "ListWidowOrphanRule", "listWidowOrphanRules", "widowsAndOrphans"},
        {MakeScriptID("towo"), ClassID(0xBA434), MakeScriptID("trwo"), "ContentsWidowOrphanRule", "contentsWidowOrphanRules", "widowsAndOrphans"},
    };
    // clang-format on
    return kinds;
}

const std::vector<ScriptRuleAttribute>& ScriptRuleAttributes() {
    // Each attribute kind and each enumerator appears once, so the lookups below match at most one
    // row.
    static const std::vector<ScriptRuleAttribute> attributes{
        {MakeScriptID("trsb"), IPellixRule::SpaceBefore, "spaceBefore"},
        {MakeScriptID("trsa"), IPellixRule::SpaceAfter, "spaceAfter"},
        {MakeScriptID("trld"), IPellixRule::Leading, "leading"},
        {MakeScriptID("trfs"), IPellixRule::FontSize, "fontSize"},
        {MakeScriptID("trtr"), IPellixRule::Tracking, "tracking"},
        {MakeScriptID("trws"), IPellixRule::WordSpacing, "wordSpacing"},
        {MakeScriptID("trls"), IPellixRule::LetterSpacing, "letterSpacing"},
        {MakeScriptID("trgs"), IPellixRule::GlyphScaling, "glyphScaling"},
        {MakeScriptID("trhs"), IPellixRule::HorizontalScaling, "horizontalScaling"},
        {MakeScriptID("trad"), IPellixRule::AutoLeading, "autoLeading"},
    };
    return attributes;
}

// Each class appears once in the kind table, so the first match is the only match.
ScriptID RuleKindEnumerator(ClassID cls) {
    for (const ScriptRuleKind& k : ScriptRuleKinds())
        if (k.cls == cls) return k.enumerator;
    return ScriptID(0);
}

const ScriptRuleAttribute* FindRuleAttribute(ScriptID enumerator) {
    for (const ScriptRuleAttribute& a : ScriptRuleAttributes())
        if (a.enumerator == enumerator) return &a;
    return nullptr;
}

ScriptData RuleAttributeItem(int32 kind) {
    ScriptData item;
    // There is no break, so a later matching row would win. With unique kinds at most one row sets
    // the item, and no match leaves it empty.
    for (const ScriptRuleAttribute& a : ScriptRuleAttributes())
        if (a.kind == kind) item.SetEnumeration(a.enumerator);
    return item;
}

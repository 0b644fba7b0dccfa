/*
 * Copies the preferences of a workspace into one flat record and sends the whole record back
 * through a single facade call. It also holds the tables that tie each script property ID to a
 * field of that record, and the translation between search scopes and their enumerators. The
 * record's fields and the code of Read and Write all expand from the same .def entry lists, so
 * adding an entry there reaches all three. Scripts change a value by a Read, a change to one field
 * and then a Write.
 */
#include "scripting/prefs/PreferenceValues.h"

#include "model/interfaces/ICorvaneFacade.h"
#include "objmodel/Utils.h"

PreferenceValues PreferenceValues::Read(const IPellixPreferences& p) {
    PreferenceValues v;
// Each macro expands to one getter call per matching .def entry. An include switch passes its
// whole getter name, while the others have "Get" put in front of the entry name.
#define PELLIX_PREFERENCE(Name, Member, ...) v.Member = p.Get##Name();
#define PELLIX_HIGHLIGHT_COLOR(Name, Member, UIColor) v.Member = p.Get##Name();
#define PELLIX_FIND_WHAT_PREFERENCE(Name, Member, ...) v.Member = p.Get##Name();
#define PELLIX_INCLUDE_PREFERENCE(GetName, SetName, Member) v.Member = p.GetName();
#include "model/interfaces/PreferenceFields.def"
    // The slider limit is read outside the .def lists; each entry of StyleElements.def then adds a
    // minimum and a maximum read.
    v.sliderLimit = p.GetCopyfitSliderLimit();
#define PELLIX_COPYFIT_ELEMENT(Element, ...)                \
    v.minimum##Element = p.GetCopyfitMinimum##Element(); \
    v.maximum##Element = p.GetCopyfitMaximum##Element();
#include "model/interfaces/StyleElements.def"
    return v;
}

ErrorCode PreferenceValues::Write(IWorkspace* workspace) const {
    // Without the facade the call returns kFailure before anything is sent.
    Utils<ICorvaneFacade> facade;
    if (!facade) return kFailure;
    // The copy-fit, find-what and include values go as three records, and the other fields are
    // passed one by one.
    IPellixPreferences::CopyFit copyFit;
    copyFit.sliderLimit = sliderLimit;
#define PELLIX_COPYFIT_ELEMENT(Element, ...)         \
    copyFit.minimum##Element = minimum##Element; \
    copyFit.maximum##Element = maximum##Element;
#include "model/interfaces/StyleElements.def"
    IPellixPreferences::FindWhatOption findWhat;
#define PELLIX_FIND_WHAT_PREFERENCE(Name, Member, ...) findWhat.Member = Member;
#include "model/interfaces/PreferenceFields.def"
    IPellixPreferences::SearchOptionModifier include;
#define PELLIX_INCLUDE_PREFERENCE(GetName, SetName, Member) include.Member = Member;
#include "model/interfaces/PreferenceFields.def"
    return facade->ModifyPellixPreferences(workspace, showChanges, highlightRivers, highlightKeepViolations,
                                           tightenedColor, loosenedColor, riverColor, keepViolationColor,
                                           minimumRiverLength, copyFit, findWhat, include, searchScope);
}

ScriptValueDecl PreferenceProperty::Declared() const {
    switch (kind) {
    case kReal: return {ScriptValueKind::kReal};
    case kSwitch:
    // Include switches are declared as booleans like ordinary switches.
    case kInclude: return {ScriptValueKind::kBoolean};
    case kNumber:
    // The river length is declared as a plain int32; the raise of values below 1 to 3 happens only
    // when a value is stored.
    case kRiverLength: return {ScriptValueKind::kInt32};
    case kColour: return {ScriptValueKind::kObject};
    case kScope: return {ScriptValueKind::kEnumeration};
    case kVersion: return {ScriptValueKind::kString};
    }
    // Reached only for a kind value outside the enumeration, which gives an empty declaration.
    return {};
}

namespace {
using P = PreferenceValues;
using K = PreferenceProperty;
}  // namespace

// Only the slider limit is flagged positive. 'tflc' and 'tfhc' both name loosenedColor, so they
// read and write the same field. The version has no field; it is read from the preferences
// directly and cannot be written.
const std::vector<PreferenceProperty>& PreferenceProperties() {
    // clang-format off
    static const std::vector<PreferenceProperty> properties{
        {MakeScriptID("ctsl"), "copyfitSliderLimit", K::kReal, &P::sliderLimit, true},
        {MakeScriptID("cwsi"), "copyfitMinimumWordSpacing", K::kReal, &P::minimumWordSpacing},
        {MakeScriptID("cwsx"), "copyfitMaximumWordSpacing", K::kReal, &P::maximumWordSpacing},
        {MakeScriptID("clsi"), "copyfitMinimumLetterSpacing", K::kReal, &P::minimumLetterSpacing},
        {MakeScriptID("clsx"), "copyfitMaximumLetterSpacing", K::kReal, &P::maximumLetterSpacing},
        {MakeScriptID("cgsi"), "copyfitMinimumGlyphScaling", K::kReal, &P::minimumGlyphScaling},
        {MakeScriptID("cgsx"), "copyfitMaximumGlyphScaling", K::kReal, &P::maximumGlyphScaling},
        {MakeScriptID("ctri"), "copyfitMinimumTracking", K::kReal, &P::minimumTracking},
        {MakeScriptID("ctrx"), "copyfitMaximumTracking", K::kReal, &P::maximumTracking},
        {MakeScriptID("fwot"), "findOversetText", K::kSwitch, &P::oversetText},
        {MakeScriptID("fwsl"), "findShortLines", K::kSwitch, &P::shortLine},
        {MakeScriptID("fwce"), "runtsInCharacters", K::kSwitch, &P::runtsInCharacters},
        {MakeScriptID("fwcv"), "runtCharacters", K::kNumber, &P::runtCharacters},
        {MakeScriptID("fwll"), "runtLineLengthPercentage", K::kNumber, &P::runtLinePercent},
        {MakeScriptID("fwwo"), "findWidowsAndOrphans", K::kSwitch, &P::widowsOrphans},
        {MakeScriptID("fwpe"), "widowsAndOrphansInParagraphs", K::kSwitch, &P::paragraphs},
        {MakeScriptID("fwne"), "widowsAndOrphansInNumberedLists", K::kSwitch, &P::numberedLists},
        {MakeScriptID("fwte"), "widowsAndOrphansInTablesOfContents", K::kSwitch, &P::tablesOfContents},
        {MakeScriptID("fwie"), "widowsAndOrphansInIndexes", K::kSwitch, &P::indexes},
        {MakeScriptID("fwtr"), "widowsAndOrphansInTables", K::kSwitch, &P::tables},
        {MakeScriptID("tfch"), "highlightChanges", K::kSwitch, &P::showChanges},
        {MakeScriptID("tewr"), "highlightWhitespaceRivers", K::kSwitch, &P::highlightRivers},
        {MakeScriptID("tekv"), "highlightKeepViolations", K::kSwitch, &P::highlightKeepViolations},
        {MakeScriptID("tftc"), "tightenedColor", K::kColour, &P::tightenedColor},
        {MakeScriptID("tflc"), "loosenedColor", K::kColour, &P::loosenedColor},
        {MakeScriptID("tfhc"), "highlightColor", K::kColour, &P::loosenedColor},
        {MakeScriptID("tfwr"), "whitespaceRiverColor", K::kColour, &P::riverColor},
        {MakeScriptID("tfkv"), "keepViolationColor", K::kColour, &P::keepViolationColor},
        {MakeScriptID("tfwl"), "minimumRiverLength", K::kRiverLength, &P::minimumRiverLength},
        {MakeScriptID("tfsc"), "searchScope", K::kScope, &P::searchScope},
        {MakeScriptID("tfvr"), "version", K::kVersion, {}},
    };
    // clang-format on
    return properties;
}

// All three entries are of kind kInclude, so each write also sets the switch on the preferences
// object.
const std::vector<PreferenceProperty>& FindOptionProperties() {
    static const std::vector<PreferenceProperty> properties{
        {MakeScriptID("timp"), "includeMasterPages", K::kInclude, &P::includeMasterPages},
        {MakeScriptID("tifn"), "includeFootnotes", K::kInclude, &P::includeFootNotes},
        {MakeScriptID("titb"), "includeTables", K::kInclude, &P::includeTables},
    };
    return properties;
}

// A linear search that returns the first entry with the ID. It returns nullptr when none matches,
// which sends the provider on to its other properties.
const PreferenceProperty* FindPreferenceProperty(const std::vector<PreferenceProperty>& table, ScriptID id) {
    for (const PreferenceProperty& p : table)
        if (p.id == id) return &p;
    return nullptr;
}

const std::vector<ScopeEnumerator>& ScopeEnumerators() {
    static const std::vector<ScopeEnumerator> scopes{{1, MakeScriptID("tvis"), "searchStory"},
                                                     {2, MakeScriptID("tvid"), "searchDocument"},
                                                     {3, MakeScriptID("tvie"), "searchEndOfStory"},
                                                     {4, MakeScriptID("tvil"), "searchSelection"}};
    return scopes;
}

// The result comes from the first entry with the enumerator: 'tvie' gives 3. An unknown enumerator
// gives 2, the scope of 'tvid'.
int32 ScopeOfEnumerator(ScriptID e) {
    for (const ScopeEnumerator& s : ScopeEnumerators())
        if (s.id == e) return s.scope;
    return 2;
}

// A scope of 4 gives 'tvil'. Any scope outside 1 to 4 gives 'tvid', the enumerator that
// ScopeOfEnumerator turns back into 2.
ScriptID EnumeratorOfScope(int32 scope) {
    for (const ScopeEnumerator& s : ScopeEnumerators())
        if (s.scope == scope) return s.id;
    return MakeScriptID("tvid");
}

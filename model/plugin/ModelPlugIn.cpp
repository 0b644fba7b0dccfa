// The model plug-in's entry point and resources: its classes with their interface -> implementation pairs,
// the interfaces it adds to host classes, and its string table.
#include "model/catalogue/RuleDescriptions.h"
#include "model/catalogue/RuleKindTexts.h"
#include "model/interfaces/IPellixChangesTracker.h"
#include "model/interfaces/IPellixPreferences.h"
#include "model/interfaces/IPellixPrivateUtils.h"
#include "model/interfaces/IPellixRule.h"
#include "model/interfaces/IPellixRuleData.h"
#include "model/interfaces/IVessaStyle.h"
#include "model/interfaces/ModelIDs.h"
#include "model/interfaces/ScriptObjectIDs.h"
#include "model/plugin/StyleResources.h"
#include "model/plugin/SuiteResources.h"
#include "model/styles/StyleNames.h"

#include "app/AppIDs.h"
#include "cmd/ICommand.h"
#include "db/DBIDs.h"
#include "draw/DrawIDs.h"
#include "objmodel/PlugIn.h"
#include "objmodel/Utils.h"
#include "script/ScriptIDs.h"
#include "text/TextIDs.h"

namespace {

// The version of the model's persistent data written by this plug-in.
constexpr PluginDataVersion kModelDataVersion{5, 11};

// Declares one rule class: the kind's own rule implementation under IID_IPELLIXRULE, plus the
// persistent rule data and scripting implementations shared by every kind made with this helper.
// The expansion of PELLIX_RULE_KIND in ModelResources calls it once per entry of RuleKinds.def. A
// new kind therefore needs only its line there, and its class and implementation identifiers come
// from the macro arguments. The name string is built by pasting, so a Class argument Foo gives
// "kFooBoss".
ClassDecl RuleKind(ClassID kind, ImplementationID impl, const char* name) {
    // The second field stays kInvalidClass, as in every class declared in this file. Rule objects
    // get the persistent rule-data implementation, while the modify-rule-data command class below
    // carries kPellixRuleDataImpl under the same interface.
    return ClassDecl{kind,
                     kInvalidClass,
                     {{IID_IPELLIXRULE, impl},
                      {IID_IPELLIXRULEDATA, kPellixRuleDataPersistImpl},
                      {IID_ISCRIPT, kPellixRuleScriptImpl}},
                     name};
}

// Appends the resources of another part of the plug-in.
void Append(PluginResources& r, const PluginResources& part) {
    // Only the four vectors are extended, each with the part's entries after the ones already
    // there. The part's data version is not copied, so the result keeps the version set in
    // ModelResources.
    r.classes.insert(r.classes.end(), part.classes.begin(), part.classes.end());
    // Interfaces a part adds to host classes are appended as separate entries; they are not merged
    // into an entry for the same host class that is already present.
    r.addIns.insert(r.addIns.end(), part.addIns.begin(), part.addIns.end());
    // The part's strings land after the catalogue texts, because ModelResources appends those
    // before it calls Append.
    r.strings.insert(r.strings.end(), part.strings.begin(), part.strings.end());
    r.errorStrings.insert(r.errorStrings.end(), part.errorStrings.begin(), part.errorStrings.end());
}

// Declares a class whose sole interface is the text adornment, under the given implementation. The
// four adornment classes in ModelResources are made with it, each pairing its own class identifier
// with its highlighting implementation.
ClassDecl Adornment(ClassID cls, ImplementationID impl, const char* name) {
    // The name string is passed through unchanged, so each caller spells it to match its class
    // identifier.
    return ClassDecl{cls, kInvalidClass, {{IID_ITEXTADORNMENT, impl}}, name};
}

// Builds the whole resource set in one aggregate: classes, host-class add-ins, strings, the data
// version, then the error-code table, in the member order of PluginResources that the braces must
// follow. The catalogue's rule description and rule-kind strings are then appended to the strings,
// and the style and suite parts are merged in last with Append. Every hand-written string key
// starts with "0xBA400", the same digits as kCorvaneModelPrefix written in hex.
PluginResources ModelResources() {
    // X-macros fill two of the tables from .def files. Each PELLIX_RULE_KIND entry of
    // RuleKinds.def becomes a RuleKind declaration in the class list. Each PELLIX_ATTRIBUTE_KIND
    // entry of AttributeKinds.def becomes a {NameKey, Name} string, which uses only the last two
    // of its nine arguments. Each key in the error-code table at the end is one of the keys given
    // in the strings list above it.
    PluginResources r{
        // Classes
        {
            {kVessaStyleBoss,
             kInvalidClass,
             {{IID_IVESSASTYLE, kVessaStylePersistImpl}, {IID_ISCRIPT, kPellixStyleScriptImpl}},
             "kVessaStyleBoss"},
            {kVessaStyleInMemoryBoss, kInvalidClass, {{IID_IVESSASTYLE, kVessaStyleImpl}}, "kVessaStyleInMemoryBoss"},
#define PELLIX_RULE_KIND(Class, Implementation, ClassOffset, ImplOffset, ...) \
    RuleKind(k##Class##Boss, k##Implementation##Impl, "k" #Class "Boss"),
#include "model/interfaces/RuleKinds.def"
            {kModifyPellixRuleDataCmdBoss,
             kInvalidClass,
             {{IID_ICOMMAND, kModifyPellixRuleDataCmdImpl}, {IID_IPELLIXRULEDATA, kPellixRuleDataImpl}},
             "kModifyPellixRuleDataCmdBoss"},
            {kNotifyRuleRunnerChangeCmdBoss,
             kInvalidClass,
             {{IID_ICOMMAND, kNotifyRuleRunnerChangeCmdImpl}},
             "kNotifyRuleRunnerChangeCmdBoss"},
            {kModifyPellixPrefsCmdBoss,
             kInvalidClass,
             {{IID_ICOMMAND, kModifyPellixPrefsCmdImpl}, {IID_IPELLIXPREFERENCES, kPellixPreferencesImpl}},
             "kModifyPellixPrefsCmdBoss"},
            {kVessaConversionProviderBoss,
             kInvalidClass,
             {{IID_ICONVERSIONPROVIDER, kVessaNonSchemaConversionProviderImpl}},
             "kVessaConversionProviderBoss"},
            {kVessaStyleListCheckBoss,
             kInvalidClass,
             {{IID_IOPENCHECK, kVessaStyleListCheckImpl}},
             "kVessaStyleListCheckBoss"},
            {kPellixChangeRecordCheckBoss,
             kInvalidClass,
             {{IID_IOPENCHECK, kPellixChangeRecordCheckImpl}},
             "kPellixChangeRecordCheckBoss"},
            {kVessaErrorStringServiceBoss,
             kInvalidClass,
             {{IID_IERRORSTRINGSERVICE, kVessaErrorStringServiceImpl}},
             "kVessaErrorStringServiceBoss"},
            {kPellixCharChangesAttrBoss,
             kInvalidClass,
             {{IID_IPELLIXCHANGESTRACKER, kPellixChangesTrackerImpl},
              {IID_IATTRREPORT, kPellixCharChangesAttrReportImpl}},
             "kPellixCharChangesAttrBoss"},
            {kPellixParaChangesAttrBoss,
             kInvalidClass,
             {{IID_IPELLIXCHANGESTRACKER, kPellixChangesTrackerImpl},
              {IID_IATTRREPORT, kPellixParaChangesAttrReportImpl}},
             "kPellixParaChangesAttrBoss"},
            {kPellixKeepViolationsMarkerAttrBoss,
             kInvalidClass,
             {{IID_IATTRREPORT, kCPellixKVChangesAttrReportImpl}},
             "kPellixKeepViolationsMarkerAttrBoss"},
            {kPellixWhitespaceRiverMarkerAttrBoss,
             kInvalidClass,
             {{IID_IATTRREPORT, kCPellixWSRChangesAttrReportImpl}},
             "kPellixWhitespaceRiverMarkerAttrBoss"},
            Adornment(kPellixTightenedChangesAdornmentBoss, kPellixTightenedChangesAdornmentImpl,
                      "kPellixTightenedChangesAdornmentBoss"),
            Adornment(kPellixLoosenedChangesAdornmentBoss, kPellixLoosenedChangesAdornmentImpl,
                      "kPellixLoosenedChangesAdornmentBoss"),
            Adornment(kPellixWhitespaceRiverAdornmentBoss, kPellixWhitespaceRiverHighlightingAdornmentImpl,
                      "kPellixWhitespaceRiverAdornmentBoss"),
            Adornment(kPellixKeepOptionOverridesAdornmentBoss, kPellixKeepOptionOverridesHighlightingAdornmentImpl,
                      "kPellixKeepOptionOverridesAdornmentBoss"),
        },
        // Interfaces added to host classes: preferences on every workspace, the utility service on the
        // utilities object, the rule runner and the progress of its searches on every document.
        {
            {kWorkspaceBoss, {{IID_IPELLIXPREFERENCES, kPellixPreferencesPersistImpl}}},
            {kUtilsBoss, {{IID_IPELLIXPRIVATEUTILS, kPellixPrivateUtilsImpl}}},
            {kDocBoss,
             {{IID_IPELLIXRULERUNNER, kPellixRuleRunnerImpl}, {IID_IPELLIXRUNNERPROGRESS, kPellixRunnerProgressImpl}}},
        },
        // Strings
        {
            {"0xBA400kModifyPellixRuleDataCmdNameKey", "Change Rule Options"},
            {"0xBA400kModifyPellixPrefsCmdNameKey", "Change Fitting Preferences"},
            {"0xBA400kParagraphRulesStringKey", "Paragraph Rules"},
            {"0xBA400kColumnRulesStringKey", "Column Rules"},
            {"0xBA400kStoryRulesStringKey", "Story Rules"},
#define PELLIX_ATTRIBUTE_KIND(Kind, Strand, Classes, Tracked, Unit, Limits, Default, NameKey, Name) {NameKey, Name},
#include "model/interfaces/AttributeKinds.def"
            // The rule runner
            {"0xBA400kFixPellixRuleViolationsStringKey", "Fix Rule Violations"},
            {"0xBA400kFixAllPellixRuleViolationsSequenceKey", "Fix All Rule Violations"},
            {"0xBA400kFindAllPellixRuleViolationsSequenceKey", "Find All Rule Violations"},
            // Why a violation could not be fixed
            {"0xBA400kNoAttributeRecordActsReasonKey", "none of the rule's attributes can change the text"},
            {"0xBA400kNoParagraphOfTheRuleStylesReasonKey",
             "no paragraph there has one of the rule's paragraph styles"},
            {"0xBA400kNoStepWithinTheLimitsReasonKey", "no step within the style's limits removes it"},
            {"0xBA400kRepairLeftTheViolationReasonKey", "the repair did not remove it"},
            {"0xBA400kRepairMadeNewViolationsReasonKey", "every repair made a new violation nearby"},
            {"0xBA400kRuleCouldNotRunReasonKey", "the rule could not run on this text"},
            {"0xBA400kKeepLongerThanAColumnReasonKey", "the kept lines are longer than a column"},
            {"0xBA400kRepairMadeTheStoryOversetReasonKey", "the repair pushed text out of the story's frames"},
            {"0xBA400kRepairBroughtBackAFixedViolationReasonKey",
             "every repair brought back a violation fixed before it in this run"},
            {"0xBA400kLaterRepairBroughtItBackReasonKey", "a later repair brought it back"},
            {"0xBA400kRepairBrokeAStoryRuleReasonKey", "every repair made the story break a story rule"},
            {"0xBA400kFixAllEndedBeforeItReasonKey", "repairs kept moving the text and the fix-all ended before it"},
            // Copy-fit
            {"0xBA400kVessaTrackingValueErrorKey", "Tracking must lie between -1000 and 10000 thousandths of an em."},
            {"0xBA400kVessaAttrWordKey", "Word spacing"},
            {"0xBA400kVessaAttrLetterKey", "Letter spacing"},
            {"0xBA400kVessaAttrGlyphKey", "Glyph scaling"},
            {"0xBA400urkVessaSpacingRangeErrorKey", " would leave the range it may take."},
            {"0xBA400kVessaWordSpacingErrorKey",
             "Minimum word spacing must not exceed the desired, nor the desired the maximum."},
            {"0xBA400kVessaLetterSpacingErrorKey",
             "Minimum letter spacing must not exceed the desired, nor the desired the maximum."},
            {"0xBA400kVessaGlyphSpacingErrorKey",
             "Minimum glyph scaling must not exceed the desired, nor the desired the maximum."},
            // Texts of the error codes
            {"0xBA400kNoTextSelectionErrorStringKey", "No text is selected."},
            {"0xBA400kStyleNameExistsErrorStringKey", "A fitting style of that name already exists."},
            {"0xBA400kEmptyStyleNameErrorStringKey", "A fitting style needs a name."},
            {"0xBA400kCopyStyleFailedErrorStringKey", "The fitting style could not be copied."},
            {"0xBA400kDeleteStyleFailedErrorStringKey", "The fitting style could not be deleted."},
            {"0xBA400kModifyStyleFailedErrorStringKey", "The fitting style could not be changed."},
            {"0xBA400kRuleNotFoundErrorStringKey",
             "The rule is not in the fitting style, or the rules could not be deleted."},
            {"0xBA400kCreateRuleFailedErrorStringKey", "The rule could not be created."},
            {"0xBA400kModifyRuleFailedErrorStringKey", "The rule could not be changed."},
            {"0xBA400kMoveRuleTargetErrorStringKey", "The rule cannot be moved to that position."},
            {"0xBA400kMoveRuleSourceErrorStringKey", "There is no rule at the position to move from."},
            {"0xBA400kModifyPrefsFailedErrorStringKey", "The fitting preferences could not be changed."},
            {"0xBA400kBracketedStyleNameErrorStringKey",
             "A fitting style name cannot begin with \"[\" and end with \"]\"."},
            {"0xBA400kRenameDefaultStyleErrorStringKey", "The default fitting style cannot be renamed."},
            {"0xBA400kFinishedSearchingStoryErrorStringKey", "The end of the story was reached."},
            {"0xBA400kFinishedSearchingDocumentErrorStringKey", "The end of the document was reached."},
            {"0xBA400kRunRulesFailedErrorStringKey", "The rules could not be run."},
            {"0xBA400kFinishedSearchingErrorStringKey", "There is no text to search from."},
            {"0xBA400kStyleContainsNoRulesErrorStringKey", "The fitting style has no rules."},
            {"0xBA400kDeleteDefaultStyleErrorStringKey", "The default fitting style cannot be deleted."},
            {"0xBA400kDuplicateRuleErrorStringKey", "An equal rule is already in the fitting style."},
            {"0xBA400kModifyRuleDataFailedErrorStringKey", "The rule options could not be changed."},
            {"0xBA400kHoleSizeRangeErrorStringKey",
             "The maximum distance to the column bottom is larger than the hole size to ignore."},
            {"0xBA400kRemoveChangesFailedErrorStringKey", "The tracked changes could not be removed."},
            {"0xBA400kFinishedSearchingSelectionErrorStringKey", "The end of the selection was reached."},
            {"0xBA400kFinishedSearchingEndOfStoryErrorStringKey",
             "The end of the story was reached from the insertion point."},
            {"0xBA400kKeepLongerThanAColumnErrorStringKey",
             "The kept lines are longer than a column: their keep cannot be honoured."},
            {"0xBA400kRuleOptionNotFiniteErrorStringKey",
             "A rule option must be a finite number, not NaN or an infinity."},
            {"0xBA400kRuleOptionOutOfRangeErrorStringKey",
             "A rule option is out of its range: a number of lines is 1 or more, and a number of characters, a "
             "percentage or a distance is from 0 to 100000."},
            {"0xBA400kRuleOptionWrongKindErrorStringKey",
             "A rule option is of another kind than it takes: a whole number for a number of lines, a number for a "
             "number of characters, a percentage or a distance, true or false for a switch, text for a name."},
        },
        kModelDataVersion,
        // Error codes and the keys of their texts
        {
            {kPellixNoTextSelectionError, "0xBA400kNoTextSelectionErrorStringKey"},
            {kPellixStyleNameExistsError, "0xBA400kStyleNameExistsErrorStringKey"},
            // The host's code for an empty name, which only style names give here.
            {corvane::model::kEmptyStyleNameError, "0xBA400kEmptyStyleNameErrorStringKey"},
            {kPellixCopyStyleFailedError, "0xBA400kCopyStyleFailedErrorStringKey"},
            {kPellixDeleteStyleFailedError, "0xBA400kDeleteStyleFailedErrorStringKey"},
            {kPellixModifyStyleFailedError, "0xBA400kModifyStyleFailedErrorStringKey"},
            {kPellixRuleNotFoundError, "0xBA400kRuleNotFoundErrorStringKey"},
            {kPellixCreateRuleFailedError, "0xBA400kCreateRuleFailedErrorStringKey"},
            {kPellixModifyRuleFailedError, "0xBA400kModifyRuleFailedErrorStringKey"},
            {kPellixMoveRuleTargetError, "0xBA400kMoveRuleTargetErrorStringKey"},
            {kPellixMoveRuleSourceError, "0xBA400kMoveRuleSourceErrorStringKey"},
            {kPellixModifyPrefsFailedError, "0xBA400kModifyPrefsFailedErrorStringKey"},
            {kPellixBracketedStyleNameError, "0xBA400kBracketedStyleNameErrorStringKey"},
            {kPellixRenameDefaultStyleError, "0xBA400kRenameDefaultStyleErrorStringKey"},
            {kPellixFinishedSearchingStory, "0xBA400kFinishedSearchingStoryErrorStringKey"},
            {kPellixFinishedSearchingDocument, "0xBA400kFinishedSearchingDocumentErrorStringKey"},
            {kPellixRunRulesFailedError, "0xBA400kRunRulesFailedErrorStringKey"},
            {kPellixFinishedSearching, "0xBA400kFinishedSearchingErrorStringKey"},
            {kPellixStyleContainsNoRules, "0xBA400kStyleContainsNoRulesErrorStringKey"},
            {kPellixDeleteDefaultStyleError, "0xBA400kDeleteDefaultStyleErrorStringKey"},
            {kPellixDuplicateRuleError, "0xBA400kDuplicateRuleErrorStringKey"},
            {kPellixModifyRuleDataFailedError, "0xBA400kModifyRuleDataFailedErrorStringKey"},
            {kPellixHoleSizeRangeError, "0xBA400kHoleSizeRangeErrorStringKey"},
            {kPellixRemoveChangesFailedError, "0xBA400kRemoveChangesFailedErrorStringKey"},
            {kPellixFinishedSearchingSelection, "0xBA400kFinishedSearchingSelectionErrorStringKey"},
            {kPellixFinishedSearchingEndOfStory, "0xBA400kFinishedSearchingEndOfStoryErrorStringKey"},
            {kPellixKeepLongerThanAColumnError, "0xBA400kKeepLongerThanAColumnErrorStringKey"},
            {kPellixRuleOptionNotFiniteError, "0xBA400kRuleOptionNotFiniteErrorStringKey"},
            {kPellixRuleOptionOutOfRangeError, "0xBA400kRuleOptionOutOfRangeErrorStringKey"},
            {kPellixRuleOptionWrongKindError, "0xBA400kRuleOptionWrongKindErrorStringKey"},
        },
    };
    // The returned container is held in a local so that begin() and end() come from the same
    // object. Calling RuleDescriptionStrings() once for each iterator would give iterators into
    // two different temporaries. These strings follow the hand-written ones and the attribute-kind
    // names.
    const auto descriptionStrings = corvane::model::RuleDescriptionStrings();
    r.strings.insert(r.strings.end(), descriptionStrings.begin(), descriptionStrings.end());
    // Rule-kind texts come next, after the description strings, in the order RuleKindStrings
    // returns them; the local copy again keeps both iterators on one container.
    const auto kindStrings = corvane::model::RuleKindStrings();
    r.strings.insert(r.strings.end(), kindStrings.begin(), kindStrings.end());
    // The style part comes after everything gathered so far. Append adds only its vectors, so its
    // classes, add-ins, strings and error codes follow this plug-in's own, and the data version
    // set above is kept.
    Append(r, StyleResources());
    // The suite part is appended after the style part, so its entries end every vector.
    Append(r, SuiteResources());
    return r;
}

// Builds the resources on the first call only. The function-local static is initialised once, and
// the language guards that initialisation against concurrent first calls. Every later call returns
// a reference to that same object, which lives until the program ends, so the reference the caller
// keeps stays valid.
const PluginResources& Resources() {
    static const PluginResources r = ModelResources();
    return r;
}

}  // namespace

// Hands the macro the prefix shared by every identifier and string key above, the plug-in's name,
// and the Resources function itself rather than its result, so the resources are built when that
// function is first called.
DECLARE_PLUGIN(kCorvaneModelPrefix, "CorvaneModel", Resources)

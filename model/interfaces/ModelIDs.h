// Identifiers of the model plug-in: its prefix plus an offset.
//
// Classes, interfaces, implementations and error codes are separate identifier spaces: the same number
// names a class, an interface, an implementation and an error code at once.
#pragma once

#include "base/CoreTypes.h"

constexpr uint32 kCorvaneModelPrefix = 0xBA400;
constexpr PluginID kCorvaneModelPluginID{kCorvaneModelPrefix};

// ---- Interfaces -------------------------------------------------------------------------------------------
constexpr uint32 kIVessaStyleIIDValue = kCorvaneModelPrefix + 0x00;
constexpr uint32 kIVessaStyleNameTableIIDValue = kCorvaneModelPrefix + 0x01;
constexpr uint32 kIVessaFitTypeSuiteIIDValue = kCorvaneModelPrefix + 0x02;
constexpr uint32 kIPellixPreferencesIIDValue = kCorvaneModelPrefix + 0x04;
constexpr uint32 kICorvaneFacadeIIDValue = kCorvaneModelPrefix + 0x05;
constexpr uint32 kIPellixRuleIIDValue = kCorvaneModelPrefix + 0x07;
constexpr uint32 kIPellixStyleCmdDataIIDValue = kCorvaneModelPrefix + 0x08;
constexpr uint32 kIPellixPrivateUtilsIIDValue = kCorvaneModelPrefix + 0x09;
constexpr uint32 kIPellixChangesTrackerIIDValue = kCorvaneModelPrefix + 0x0A;
constexpr uint32 kIPellixRuleIntCmdDataIIDValue = kCorvaneModelPrefix + 0x0B;
constexpr uint32 kIPellixRuleRunnerIIDValue = kCorvaneModelPrefix + 0x0C;
constexpr uint32 kIPellixRuleDataIIDValue = kCorvaneModelPrefix + 0x0E;
constexpr uint32 kIPellixRunnerProgressIIDValue = kCorvaneModelPrefix + 0x0F;

constexpr PMIID IID_IVESSASTYLE{kIVessaStyleIIDValue};
constexpr PMIID IID_IVESSASTYLENAMETABLE{kIVessaStyleNameTableIIDValue};
constexpr PMIID IID_IVESSAFITTYPESUITE{kIVessaFitTypeSuiteIIDValue};
constexpr PMIID IID_IPELLIXPREFERENCES{kIPellixPreferencesIIDValue};
constexpr PMIID IID_ICORVANEFACADE{kICorvaneFacadeIIDValue};
constexpr PMIID IID_IPELLIXRULE{kIPellixRuleIIDValue};
constexpr PMIID IID_IPELLIXSTYLECMDDATA{kIPellixStyleCmdDataIIDValue};
constexpr PMIID IID_IPELLIXPRIVATEUTILS{kIPellixPrivateUtilsIIDValue};
constexpr PMIID IID_IPELLIXCHANGESTRACKER{kIPellixChangesTrackerIIDValue};
constexpr PMIID IID_IPELLIXRULEINTCMDDATA{kIPellixRuleIntCmdDataIIDValue};
constexpr PMIID IID_IPELLIXRULERUNNER{kIPellixRuleRunnerIIDValue};
constexpr PMIID IID_IPELLIXRULEDATA{kIPellixRuleDataIIDValue};
constexpr PMIID IID_IPELLIXRUNNERPROGRESS{kIPellixRunnerProgressIIDValue};

// ---- Classes ----------------------------------------------------------------------------------------------
constexpr ClassID kVessaStyleBoss{kCorvaneModelPrefix + 0x00};
constexpr ClassID kVessaAddStyleCmdBoss{kCorvaneModelPrefix + 0x01};
constexpr ClassID kVessaDeleteStyleCmdBoss{kCorvaneModelPrefix + 0x02};
constexpr ClassID kVessaModifyStyleCmdBoss{kCorvaneModelPrefix + 0x03};
constexpr ClassID kVessaSetCurrentStyleCmdBoss{kCorvaneModelPrefix + 0x09};
constexpr ClassID kVessaLoadStylesCmdBoss{kCorvaneModelPrefix + 0x0F};
constexpr ClassID kVessaCopyStyleCmdBoss{kCorvaneModelPrefix + 0x10};
constexpr ClassID kMovePellixRuleCmdBoss{kCorvaneModelPrefix + 0x11};
constexpr ClassID kDeletePellixRuleCmdBoss{kCorvaneModelPrefix + 0x12};
constexpr ClassID kCreatePellixRuleCmdBoss{kCorvaneModelPrefix + 0x13};
constexpr ClassID kModifyPellixRuleCmdBoss{kCorvaneModelPrefix + 0x14};
constexpr ClassID kModifyPellixPrefsCmdBoss{kCorvaneModelPrefix + 0x1C};
// The runner's change notification (also the change it broadcasts).
constexpr ClassID kNotifyRuleRunnerChangeCmdBoss{kCorvaneModelPrefix + 0x22};
constexpr ClassID kPellixCharChangesAttrBoss{kCorvaneModelPrefix + 0x1D};
constexpr ClassID kPellixParaChangesAttrBoss{kCorvaneModelPrefix + 0x1E};
constexpr ClassID kPellixRuleDataHolderBoss{kCorvaneModelPrefix + 0x21};
// The change tracker's auto-leading record: a tracker key, not a text attribute of the host.
constexpr ClassID kPellixAutoLeadingAttr{kCorvaneModelPrefix + 0x23};
// A style outside any database (the copy a dialog edits), with the default values and rules in memory.
constexpr ClassID kVessaStyleInMemoryBoss{kCorvaneModelPrefix + 0x24};
constexpr ClassID kModifyPellixRuleDataCmdBoss{kCorvaneModelPrefix + 0x25};
// Document-wide marker attributes: they hold no data; every run carries them through the document defaults,
// and their reports request the keep-option override and whitespace-river adornments.
constexpr ClassID kPellixKeepViolationsMarkerAttrBoss{kCorvaneModelPrefix + 0x2A};
constexpr ClassID kPellixWhitespaceRiverMarkerAttrBoss{kCorvaneModelPrefix + 0x2E};

// Adornments the reports request (their implementations belong to the highlighting).
constexpr ClassID kPellixTightenedChangesAdornmentBoss{kCorvaneModelPrefix + 0x1F};
constexpr ClassID kPellixLoosenedChangesAdornmentBoss{kCorvaneModelPrefix + 0x28};
constexpr ClassID kPellixWhitespaceRiverAdornmentBoss{kCorvaneModelPrefix + 0x29};
constexpr ClassID kPellixKeepOptionOverridesAdornmentBoss{kCorvaneModelPrefix + 0x2D};
// Service classes the host finds through their service providers.
constexpr ClassID kVessaConversionProviderBoss{kCorvaneModelPrefix + 0x80};
constexpr ClassID kVessaErrorStringServiceBoss{kCorvaneModelPrefix + 0x81};
constexpr ClassID kVessaStartupShutdownBoss{kCorvaneModelPrefix + 0x82};
constexpr ClassID kVessaDocResponderBoss{kCorvaneModelPrefix + 0x83};
constexpr ClassID kVessaPhase2ConversionBoss{kCorvaneModelPrefix + 0x84};
constexpr ClassID kVessaRidxParaStyleHandlerBoss{kCorvaneModelPrefix + 0x85};
// Reads the fitting styles a document description declares (its section "fittingStyles").
constexpr ClassID kVessaDescribedStylesBoss{kCorvaneModelPrefix + 0x86};
// Checks an opened database's fitting styles (the host's open checks, db/IOpenCheck.h).
constexpr ClassID kVessaStyleListCheckBoss{kCorvaneModelPrefix + 0x87};
// Checks the tracked-change records of an opened database's stories (db/IOpenCheck.h).
constexpr ClassID kPellixChangeRecordCheckBoss{kCorvaneModelPrefix + 0x88};

// Rule kinds (model/interfaces/RuleKinds.def): k<Class>Boss. Every kind lies in the catalogue's range
// kFirstPellixRuleClass .. kFirstPellixRuleClass + 31.
#define PELLIX_RULE_KIND(Class, Implementation, ClassOffset, ImplOffset, ...) \
    constexpr ClassID k##Class##Boss{kCorvaneModelPrefix + ClassOffset};
#include "model/interfaces/RuleKinds.def"
constexpr ClassID kFirstPellixRuleClass = kPellixRuleFixStoryOversetsBoss;
constexpr uint32 kPellixRuleClassSlots = 32;

// ---- Implementations --------------------------------------------------------------------------------------
constexpr ImplementationID kVessaStyleImpl{kCorvaneModelPrefix + 0x00};
constexpr ImplementationID kVessaStylePersistImpl{kCorvaneModelPrefix + 0x01};
constexpr ImplementationID kVessaStyleNameTableImpl{kCorvaneModelPrefix + 0x02};
constexpr ImplementationID kVessaAddStyleCmdImpl{kCorvaneModelPrefix + 0x03};
constexpr ImplementationID kVessaDeleteStyleCmdImpl{kCorvaneModelPrefix + 0x04};
constexpr ImplementationID kVessaModifyStyleCmdImpl{kCorvaneModelPrefix + 0x07};
constexpr ImplementationID kVessaDocResponderImpl{kCorvaneModelPrefix + 0x09};
constexpr ImplementationID kVessaDocResponderServiceProviderImpl{kCorvaneModelPrefix + 0x0A};
constexpr ImplementationID kVessaSetCurrentStyleCmdImpl{kCorvaneModelPrefix + 0x0B};
constexpr ImplementationID kCorvaneFacadeImpl{kCorvaneModelPrefix + 0x11};
constexpr ImplementationID kVessaLoadStylesCmdImpl{kCorvaneModelPrefix + 0x12};
constexpr ImplementationID kVessaCopyStyleCmdImpl{kCorvaneModelPrefix + 0x13};
constexpr ImplementationID kCreatePellixRuleCmdImpl{kCorvaneModelPrefix + 0x14};
constexpr ImplementationID kDeletePellixRuleCmdImpl{kCorvaneModelPrefix + 0x15};
constexpr ImplementationID kMovePellixRuleCmdImpl{kCorvaneModelPrefix + 0x16};
constexpr ImplementationID kModifyPellixRuleCmdImpl{kCorvaneModelPrefix + 0x17};
constexpr ImplementationID kVessaStartupShutdownResponderImpl{kCorvaneModelPrefix + 0x1B};
constexpr ImplementationID kVessaNonSchemaConversionProviderImpl{kCorvaneModelPrefix + 0x0F};
constexpr ImplementationID kPellixRuleDataHolderImpl{kCorvaneModelPrefix + 0x1C};
constexpr ImplementationID kVessaErrorStringServiceImpl{kCorvaneModelPrefix + 0x23};
constexpr ImplementationID kPellixStyleCmdDataImpl{kCorvaneModelPrefix + 0x24};
constexpr ImplementationID kPellixPrivateUtilsImpl{kCorvaneModelPrefix + 0x25};
constexpr ImplementationID kPellixPreferencesImpl{kCorvaneModelPrefix + 0x26};
constexpr ImplementationID kPellixPreferencesPersistImpl{kCorvaneModelPrefix + 0x27};
constexpr ImplementationID kModifyPellixPrefsCmdImpl{kCorvaneModelPrefix + 0x28};
constexpr ImplementationID kPellixChangesTrackerImpl{kCorvaneModelPrefix + 0x2C};
constexpr ImplementationID kPellixRuleIntCmdDataImpl{kCorvaneModelPrefix + 0x2E};
constexpr ImplementationID kPellixRuleDataPersistImpl{kCorvaneModelPrefix + 0x33};
constexpr ImplementationID kPellixRuleDataImpl{kCorvaneModelPrefix + 0x34};
constexpr ImplementationID kModifyPellixRuleDataCmdImpl{kCorvaneModelPrefix + 0x35};
// The attribute reports of the tracked-change and marker attributes.
constexpr ImplementationID kPellixParaChangesAttrReportImpl{kCorvaneModelPrefix + 0x29};
constexpr ImplementationID kPellixCharChangesAttrReportImpl{kCorvaneModelPrefix + 0x2A};
constexpr ImplementationID kCPellixWSRChangesAttrReportImpl{kCorvaneModelPrefix + 0x3A};
constexpr ImplementationID kCPellixKVChangesAttrReportImpl{kCorvaneModelPrefix + 0x3E};
constexpr ImplementationID kPellixRuleRunnerImpl{kCorvaneModelPrefix + 0x2F};
constexpr ImplementationID kNotifyRuleRunnerChangeCmdImpl{kCorvaneModelPrefix + 0x30};
// The progress of the runner's document searches, for a caller that shows it.
constexpr ImplementationID kPellixRunnerProgressImpl{kCorvaneModelPrefix + 0x50};
// The selection suite on the abstract selection and on the concrete selections.
constexpr ImplementationID kVessaSuiteASBImpl{kCorvaneModelPrefix + 0x05};
constexpr ImplementationID kVessaSuiteCSBImpl{kCorvaneModelPrefix + 0x06};
constexpr ImplementationID kVessaPhase2ConversionProviderImpl{kCorvaneModelPrefix + 0x0E};
constexpr ImplementationID kVessaRidxParaStyleNotificationHandlerImpl{kCorvaneModelPrefix + 0x2D};
constexpr ImplementationID kVessaPhase2ConversionServiceProviderImpl{kCorvaneModelPrefix + 0x90};
constexpr ImplementationID kVessaRidxHandlerServiceProviderImpl{kCorvaneModelPrefix + 0x91};
constexpr ImplementationID kVessaDescribedStylesProviderImpl{kCorvaneModelPrefix + 0x92};
constexpr ImplementationID kVessaDescribedStylesImpl{kCorvaneModelPrefix + 0x93};
constexpr ImplementationID kVessaStyleListCheckImpl{kCorvaneModelPrefix + 0x94};
constexpr ImplementationID kPellixChangeRecordCheckImpl{kCorvaneModelPrefix + 0x95};
// The adornments those reports request.
constexpr ImplementationID kPellixTightenedChangesAdornmentImpl{kCorvaneModelPrefix + 0x38};
constexpr ImplementationID kPellixLoosenedChangesAdornmentImpl{kCorvaneModelPrefix + 0x2B};
constexpr ImplementationID kPellixWhitespaceRiverHighlightingAdornmentImpl{kCorvaneModelPrefix + 0x39};
constexpr ImplementationID kPellixKeepOptionOverridesHighlightingAdornmentImpl{kCorvaneModelPrefix + 0x3D};

// The implementations of the rule kinds: k<Implementation>Impl.
#define PELLIX_RULE_KIND(Class, Implementation, ClassOffset, ImplOffset, ...) \
    constexpr ImplementationID k##Implementation##Impl{kCorvaneModelPrefix + ImplOffset};
#include "model/interfaces/RuleKinds.def"

// ---- Error codes ------------------------------------------------------------------------------------------
// Commands set them as the global error code; the style's rule list, the utility service, the runner and
// the suites return them as results. The finished-searching codes are outcomes, not failures.
constexpr ErrorCode kPellixNoTextSelectionError{kCorvaneModelPrefix + 0x01};
constexpr ErrorCode kPellixStyleNameExistsError{kCorvaneModelPrefix + 0x03};
constexpr ErrorCode kPellixCopyStyleFailedError{kCorvaneModelPrefix + 0x04};
constexpr ErrorCode kPellixDeleteStyleFailedError{kCorvaneModelPrefix + 0x05};
constexpr ErrorCode kPellixModifyStyleFailedError{kCorvaneModelPrefix + 0x06};
constexpr ErrorCode kPellixRuleNotFoundError{kCorvaneModelPrefix + 0x07};
constexpr ErrorCode kPellixCreateRuleFailedError{kCorvaneModelPrefix + 0x08};
constexpr ErrorCode kPellixModifyRuleFailedError{kCorvaneModelPrefix + 0x09};
constexpr ErrorCode kPellixMoveRuleTargetError{kCorvaneModelPrefix + 0x0A};
constexpr ErrorCode kPellixMoveRuleSourceError{kCorvaneModelPrefix + 0x0B};
constexpr ErrorCode kPellixModifyPrefsFailedError{kCorvaneModelPrefix + 0x0E};
constexpr ErrorCode kPellixBracketedStyleNameError{kCorvaneModelPrefix + 0x0F};
constexpr ErrorCode kPellixRenameDefaultStyleError{kCorvaneModelPrefix + 0x10};
constexpr ErrorCode kPellixFinishedSearchingStory{kCorvaneModelPrefix + 0x11};
constexpr ErrorCode kPellixFinishedSearchingDocument{kCorvaneModelPrefix + 0x12};
constexpr ErrorCode kPellixRunRulesFailedError{kCorvaneModelPrefix + 0x15};
constexpr ErrorCode kPellixFinishedSearching{kCorvaneModelPrefix + 0x16};
constexpr ErrorCode kPellixStyleContainsNoRules{kCorvaneModelPrefix + 0x17};
constexpr ErrorCode kPellixDeleteDefaultStyleError{kCorvaneModelPrefix + 0x18};
constexpr ErrorCode kPellixDuplicateRuleError{kCorvaneModelPrefix + 0x1B};
constexpr ErrorCode kPellixModifyRuleDataFailedError{kCorvaneModelPrefix + 0x1C};
constexpr ErrorCode kPellixHoleSizeRangeError{kCorvaneModelPrefix + 0x1D};
constexpr ErrorCode kPellixRemoveChangesFailedError{kCorvaneModelPrefix + 0x1E};
constexpr ErrorCode kPellixFinishedSearchingSelection{kCorvaneModelPrefix + 0x1F};
constexpr ErrorCode kPellixFinishedSearchingEndOfStory{kCorvaneModelPrefix + 0x20};
// A keep-violation repair found the kept lines longer than a column: no step lets them stand together.
constexpr ErrorCode kPellixKeepLongerThanAColumnError{kCorvaneModelPrefix + 0x21};
// A rule option was to be set to a number that is not finite (NaN, an infinity): no rule holds one.
constexpr ErrorCode kPellixRuleOptionNotFiniteError{kCorvaneModelPrefix + 0x22};
// A rule option was to be set to a value outside the range its kind takes (FitOptionValue): a line count under 1,
// a number of characters, a percentage or a distance under 0 or over 100000.
constexpr ErrorCode kPellixRuleOptionOutOfRangeError{kCorvaneModelPrefix + 0x23};
// A rule option was to be set to a value of another kind than it takes (FitOptionValue): a line count that is no
// whole number, text for a number, a number for true or false.
constexpr ErrorCode kPellixRuleOptionWrongKindError{kCorvaneModelPrefix + 0x24};

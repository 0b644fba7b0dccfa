// Identifiers of the user-interface plug-in: its prefix plus an offset.
//
// Classes, interfaces, implementations, widgets, actions, services and alert IDs are separate identifier
// spaces: the same number may name a widget and an implementation at once.
#pragma once

#include "base/CoreTypes.h"

constexpr uint32 kCorvaneGUIPrefix = 0x10BA00;
constexpr PluginID kCorvaneGUIPluginID{kCorvaneGUIPrefix};

// ---- Classes ----------------------------------------------------------------------------------------------
constexpr ClassID kVessaPanelWidgetBoss{kCorvaneGUIPrefix + 0x00};     // the fitting panel's root widget
constexpr ClassID kVessaButtonWidgetBoss{kCorvaneGUIPrefix + 0x01};    // a panel button with its own observer
constexpr ClassID kVessaSliderWidgetBoss{kCorvaneGUIPrefix + 0x02};    // the copy-fit slider
constexpr ClassID kVessaGuiDocResponderBoss{kCorvaneGUIPrefix + 0x03};  // refreshes the style list
constexpr ClassID kVessaGuiUtilsStandInBoss{kCorvaneGUIPrefix + 0x04};  // the plug-in's copy of the utility service
constexpr ClassID kEditPellixStyleSwitcherBoss{kCorvaneGUIPrefix + 0x05};  // edit-style dialog: its panel area
constexpr ClassID kEditPellixStylePanelListBoss{kCorvaneGUIPrefix + 0x06};  // edit-style dialog: its list of panels
constexpr ClassID kPellixRuleListTreeBoss{kCorvaneGUIPrefix + 0x07};        // rules panel: the rule list
constexpr ClassID kPellixRuleNodeBoss{kCorvaneGUIPrefix + 0x08};            // rules panel: a row of the rule list
constexpr ClassID kEditPellixStyleDialogBoss{kCorvaneGUIPrefix + 0x09};     // the edit-style dialog
constexpr ClassID kRuleLimitsPanelBoss{kCorvaneGUIPrefix + 0x0B};
constexpr ClassID kRulesPanelBoss{kCorvaneGUIPrefix + 0x0C};
constexpr ClassID kCopyfitSliderSettingsPanelBoss{kCorvaneGUIPrefix + 0x0E};
constexpr ClassID kEditPellixRuleDialogBoss{kCorvaneGUIPrefix + 0x10};      // the edit-rule dialog
constexpr ClassID kPellixRuleAttributesTreeBoss{kCorvaneGUIPrefix + 0x11};  // edit-rule dialog: an attribute list
constexpr ClassID kPellixRuleStylesTreeBoss{kCorvaneGUIPrefix + 0x12};      // edit-rule dialog: a style list
constexpr ClassID kPellixRuleStyleNodeBoss{kCorvaneGUIPrefix + 0x13};       // edit-rule dialog: a style row
constexpr ClassID kEditAttributesDialogBoss{kCorvaneGUIPrefix + 0x14};      // edits only a rule's attribute lists
constexpr ClassID kVessaActionComponentBoss{kCorvaneGUIPrefix + 0x30};   // answers the menu actions
constexpr ClassID kCorvanePrefsPanelBoss{kCorvaneGUIPrefix + 0x31};      // the panel of the preferences dialog
constexpr ClassID kVessaLoadStyleDialogBoss{kCorvaneGUIPrefix + 0x32};   // asks how to load styles

// ---- Interfaces ----------------------------------------------------------------------------------------------
constexpr PMIID IID_IEDITPELLIXSTYLEDATA{kCorvaneGUIPrefix + 0x00};
constexpr PMIID IID_IEDITATTRIBUTESDLGDATA{kCorvaneGUIPrefix + 0x01};
constexpr PMIID IID_IRULESTYLELISTCOPY{kCorvaneGUIPrefix + 0x02};  // a second copy of a rule's paragraph styles

// ---- Implementations ----------------------------------------------------------------------------------------
constexpr ImplementationID kVessaActionComponentImpl{kCorvaneGUIPrefix + 0x02};
constexpr ImplementationID kVessaButtonObserverImpl{kCorvaneGUIPrefix + 0x03};
constexpr ImplementationID kVessaPanelObserverImpl{kCorvaneGUIPrefix + 0x04};
constexpr ImplementationID kVessaGuiDocResponderImpl{kCorvaneGUIPrefix + 0x06};
constexpr ImplementationID kVessaGuiDocResponderServiceProviderImpl{kCorvaneGUIPrefix + 0x07};
constexpr ImplementationID kVessaPanelDetailControllerImpl{kCorvaneGUIPrefix + 0x08};
constexpr ImplementationID kVessaLoadStyleDialogObserverImpl{kCorvaneGUIPrefix + 0x09};
constexpr ImplementationID kEditPellixStyleDialogCreatorImpl{kCorvaneGUIPrefix + 0x0A};
constexpr ImplementationID kEditPellixStyleDialogObserverImpl{kCorvaneGUIPrefix + 0x0B};
constexpr ImplementationID kEditPellixStyleTreeViewDlgSwitcherImpl{kCorvaneGUIPrefix + 0x0C};
constexpr ImplementationID kEditPellixStyleTreeViewWidgetMgrImpl{kCorvaneGUIPrefix + 0x0D};
constexpr ImplementationID kEditPellixStyleTreeViewAdapterImpl{kCorvaneGUIPrefix + 0x0E};
constexpr ImplementationID kRuleLimitsPanelCreatorImpl{kCorvaneGUIPrefix + 0x0F};
constexpr ImplementationID kRulesPanelCreatorImpl{kCorvaneGUIPrefix + 0x10};
constexpr ImplementationID kCopyfitSliderSettingsPanelCreatorImpl{kCorvaneGUIPrefix + 0x12};
constexpr ImplementationID kCopyfitSliderSettingsPanelControllerImpl{kCorvaneGUIPrefix + 0x13};
constexpr ImplementationID kTightenOrLoosenPanelObserverImpl{kCorvaneGUIPrefix + 0x16};
constexpr ImplementationID kEditPellixRuleStyleWidgetObserverImpl{kCorvaneGUIPrefix + 0x17};
constexpr ImplementationID kEditPellixStyleRulesObserverImpl{kCorvaneGUIPrefix + 0x18};
constexpr ImplementationID kEditPellixStyleRuleLimitsObserverImpl{kCorvaneGUIPrefix + 0x19};
constexpr ImplementationID kEditPellixStyleDataImpl{kCorvaneGUIPrefix + 0x1A};
constexpr ImplementationID kEditPellixStyleDialogControllerImpl{kCorvaneGUIPrefix + 0x1B};
constexpr ImplementationID kPellixRuleListTreeViewWidgetMgrImpl{kCorvaneGUIPrefix + 0x1C};
constexpr ImplementationID kPellixRuleListTreeViewAdapterImpl{kCorvaneGUIPrefix + 0x1D};
constexpr ImplementationID kEditAttributesDlgDataImpl{kCorvaneGUIPrefix + 0x1E};
constexpr ImplementationID kEditAttributesDlgObserverImpl{kCorvaneGUIPrefix + 0x1F};
constexpr ImplementationID kPellixRuleAttributesTreeViewMgrImpl{kCorvaneGUIPrefix + 0x20};
constexpr ImplementationID kPellixRuleAttributesTreeViewAdapterImpl{kCorvaneGUIPrefix + 0x21};
constexpr ImplementationID kCorvanePrefsPanelCreatorImpl{kCorvaneGUIPrefix + 0x22};
constexpr ImplementationID kCorvanePrefsDialogControllerImpl{kCorvaneGUIPrefix + 0x23};
constexpr ImplementationID kEditPellixRuleDlgControllerImpl{kCorvaneGUIPrefix + 0x29};
constexpr ImplementationID kEditPellixRuleDialogObserverImpl{kCorvaneGUIPrefix + 0x2A};
constexpr ImplementationID kPellixRuleStylesTreeViewMgrImpl{kCorvaneGUIPrefix + 0x2C};
constexpr ImplementationID kPellixRuleStylesTreeViewAdapterImpl{kCorvaneGUIPrefix + 0x2D};
constexpr ImplementationID kVessaRuleNodeEHImpl{kCorvaneGUIPrefix + 0x2E};
constexpr ImplementationID kVessaSilderEventHandlerImpl{kCorvaneGUIPrefix + 0x33};
constexpr ImplementationID kCorvanePrefsDialogObserverImpl{kCorvaneGUIPrefix + 0x36};

// ---- Resources -------------------------------------------------------------------------------------------------
constexpr int32 kVessaPanelLayoutID = 1000;  // apart from the load-styles dialog's 0x44C (1100)
constexpr int32 kCorvanePrefsPanelLayoutID = 1270;
constexpr int32 kVessaLoadStyleDialogLayoutID = 0x44C;

// ---- Alerts that the user can silence ---------------------------------------------------------------------
constexpr int32 kRemoveChangesAlertID = kCorvaneGUIPrefix + 0x01;  // the four remove-changes questions
constexpr int32 kCannotFixAlertID = kCorvaneGUIPrefix + 0x02;      // the cannot-fix warning after fixing

// ---- The helper's own refusal: the selection suite refused the action -----------------------------------------
constexpr ErrorCode kVessaActionNotAvailable{kCorvaneGUIPrefix};

// ---- Menu actions (the panel's shortcuts run 0x11 and 0x12) ---------------------------------------------------
constexpr ActionID kNewStyleActionID{kCorvaneGUIPrefix + 0x05};
constexpr ActionID kDuplicateStyleActionID{kCorvaneGUIPrefix + 0x06};
constexpr ActionID kDeleteStyleActionID{kCorvaneGUIPrefix + 0x07};
constexpr ActionID kEditStyleActionID{kCorvaneGUIPrefix + 0x09};
constexpr ActionID kRemoveChangesActionID{kCorvaneGUIPrefix + 0x0B};
constexpr ActionID kIncludeMasterPagesActionID{kCorvaneGUIPrefix + 0x0D};
constexpr ActionID kIncludeFootnotesActionID{kCorvaneGUIPrefix + 0x0E};
constexpr ActionID kIncludeTablesActionID{kCorvaneGUIPrefix + 0x0F};
constexpr ActionID kToggleShowChangesActionID{kCorvaneGUIPrefix + 0x11};
constexpr ActionID kToggleShowRiversActionID{kCorvaneGUIPrefix + 0x12};
constexpr ActionID kLoadStylesActionID{kCorvaneGUIPrefix + 0x14};
constexpr ActionID kWhatsNewActionID{kCorvaneGUIPrefix + 0x17};
constexpr ActionID kSupportPageActionID{kCorvaneGUIPrefix + 0x18};
constexpr ActionID kAskForHelpActionID{kCorvaneGUIPrefix + 0x19};
constexpr ActionID kTightenOneStepActionID{kCorvaneGUIPrefix + 0x1D};
constexpr ActionID kTightenTwoStepsActionID{kCorvaneGUIPrefix + 0x1E};
constexpr ActionID kRemoveDocumentChangesActionID{kCorvaneGUIPrefix + 0x1F};
constexpr ActionID kLoosenOneStepActionID{kCorvaneGUIPrefix + 0x20};
constexpr ActionID kLoosenTwoStepsActionID{kCorvaneGUIPrefix + 0x21};
constexpr ActionID kNextRuntActionID{kCorvaneGUIPrefix + 0x22};
constexpr ActionID kNextOversetActionID{kCorvaneGUIPrefix + 0x23};
constexpr ActionID kPreferencesActionID{kCorvaneGUIPrefix + 0x24};
constexpr ActionID kFindAllActionID{kCorvaneGUIPrefix + 0x25};
constexpr ActionID kFixAllActionID{kCorvaneGUIPrefix + 0x26};
constexpr ActionID kFindNextActionID{kCorvaneGUIPrefix + 0x27};
constexpr ActionID kFindPreviousActionID{kCorvaneGUIPrefix + 0x28};
constexpr ActionID kFixFoundActionID{kCorvaneGUIPrefix + 0x29};
constexpr ActionID kFixFindNextActionID{kCorvaneGUIPrefix + 0x2A};
constexpr ActionID kFixFindPreviousActionID{kCorvaneGUIPrefix + 0x2B};
constexpr ActionID kPreferencesPanelActionID{kCorvaneGUIPrefix + 0x2C};
constexpr ActionID kToggleShowKeepViolationsActionID{kCorvaneGUIPrefix + 0x2E};

// ---- Widgets of the fitting panel -------------------------------------------------------------------------------
namespace VessaWidgets {
constexpr WidgetID kPanel{kCorvaneGUIPrefix + 0x00};
constexpr WidgetID kStyleDropDown{kCorvaneGUIPrefix + 0x03};
constexpr WidgetID kScopeDropDown{kCorvaneGUIPrefix + 0x3A};
constexpr WidgetID kSlider{kCorvaneGUIPrefix + 0xC7};
constexpr WidgetID kSliderEditBox{kCorvaneGUIPrefix + 0xCA};
// The nine justification values (word spacing, letter spacing, glyph scaling: minimum, desired, maximum) and
// the tracking.
constexpr WidgetID kFirstValueBox{kCorvaneGUIPrefix + 0xCF};
constexpr WidgetID kTrackingBox{kCorvaneGUIPrefix + 0xD8};
constexpr int32 kValueBoxCount = 10;
constexpr WidgetID ValueBox(int32 n) { return WidgetID(kFirstValueBox.Get() + static_cast<uint32>(n)); }

constexpr WidgetID kFindNext{kCorvaneGUIPrefix + 0x2D};
constexpr WidgetID kFindPrevious{kCorvaneGUIPrefix + 0x31};
constexpr WidgetID kFixFindNext{kCorvaneGUIPrefix + 0x33};
constexpr WidgetID kFixFindPrevious{kCorvaneGUIPrefix + 0x36};
constexpr WidgetID kFixAll{kCorvaneGUIPrefix + 0x2F};
constexpr WidgetID kFindAll{kCorvaneGUIPrefix + 0xBA};
constexpr WidgetID kFixFound{kCorvaneGUIPrefix + 0x34};
constexpr WidgetID kNextOverset{kCorvaneGUIPrefix + 0x38};
constexpr WidgetID kNextOversetPartner{kCorvaneGUIPrefix + 0x39};
constexpr WidgetID kNewStyle{kCorvaneGUIPrefix + 0xB7};
constexpr WidgetID kDeleteStyle{kCorvaneGUIPrefix + 0xB8};
constexpr WidgetID kEditStyle{kCorvaneGUIPrefix + 0xB9};
constexpr WidgetID kRemoveChanges{kCorvaneGUIPrefix + 0xBB};

// The two collapsible sections: their toggles (collapse shown while expanded, expand while collapsed) and
// contents, and the two groups below them that the layout moves.
constexpr WidgetID kUpperCollapse{kCorvaneGUIPrefix + 0xDD};
constexpr WidgetID kUpperExpand{kCorvaneGUIPrefix + 0xDE};
constexpr WidgetID kLowerCollapse{kCorvaneGUIPrefix + 0x162};
constexpr WidgetID kLowerExpand{kCorvaneGUIPrefix + 0x163};
constexpr WidgetID kUpperContent{kCorvaneGUIPrefix + 0xDA};
constexpr WidgetID kUpperValues{kCorvaneGUIPrefix + 0xEE};
constexpr WidgetID kLowerContent{kCorvaneGUIPrefix + 0x164};
constexpr WidgetID kSearchGroup{kCorvaneGUIPrefix + 0x0C};
constexpr WidgetID kResultsGroup{kCorvaneGUIPrefix + 0xDB};

// The results of a search.
constexpr WidgetID kDescription{kCorvaneGUIPrefix + 0x0D};
constexpr WidgetID kStatusCircle{kCorvaneGUIPrefix + 0x176};
constexpr WidgetID kErrorCount{kCorvaneGUIPrefix + 0x167};
constexpr WidgetID kDescriptionScroller{kCorvaneGUIPrefix + 0xB4};

// The first panel of the edit-style dialog.
constexpr WidgetID kEditStyleFirstPanel{kCorvaneGUIPrefix + 0x46};
}  // namespace VessaWidgets

// The scope drop-down's items, by index: document, story, end of story, selection.
namespace VessaScopeItems {
constexpr int32 kDocument = 0;
constexpr int32 kStory = 1;
constexpr int32 kEndOfStory = 2;
constexpr int32 kSelection = 3;
}  // namespace VessaScopeItems

// ---- Widgets of the preferences panel ---------------------------------------------------------------------------
namespace PrefsWidgets {
constexpr WidgetID kPanel{kCorvaneGUIPrefix + 0x32};
// The copy-fit limits: the slider limit, then minimum and maximum of word spacing, letter spacing, glyph scaling
// and tracking, and the increment each pair gives.
constexpr WidgetID kSliderLimit{kCorvaneGUIPrefix + 0x18B};
constexpr WidgetID kWordSpacingMinimum{kCorvaneGUIPrefix + 0x18D};
constexpr WidgetID kLetterSpacingMinimum{kCorvaneGUIPrefix + 0x18F};
constexpr WidgetID kGlyphScalingMinimum{kCorvaneGUIPrefix + 0x191};
constexpr WidgetID kTrackingMinimum{kCorvaneGUIPrefix + 0x193};
constexpr WidgetID kWordSpacingMaximum{kCorvaneGUIPrefix + 0x195};
constexpr WidgetID kLetterSpacingMaximum{kCorvaneGUIPrefix + 0x197};
constexpr WidgetID kGlyphScalingMaximum{kCorvaneGUIPrefix + 0x199};
constexpr WidgetID kTrackingMaximum{kCorvaneGUIPrefix + 0x19B};
constexpr WidgetID kWordSpacingIncrement{kCorvaneGUIPrefix + 0x19C};
constexpr WidgetID kLetterSpacingIncrement{kCorvaneGUIPrefix + 0x19D};
constexpr WidgetID kGlyphScalingIncrement{kCorvaneGUIPrefix + 0x19E};
constexpr WidgetID kTrackingIncrement{kCorvaneGUIPrefix + 0x19F};
// What a search looks for.
constexpr WidgetID kOverset{kCorvaneGUIPrefix + 0x1A0};
constexpr WidgetID kShortLine{kCorvaneGUIPrefix + 0x1A1};
constexpr WidgetID kRuntsInCharacters{kCorvaneGUIPrefix + 0x1A2};
constexpr WidgetID kRuntCharacters{kCorvaneGUIPrefix + 0x1A4};
constexpr WidgetID kRuntsInPercent{kCorvaneGUIPrefix + 0x1A5};
constexpr WidgetID kRuntPercentLabel{kCorvaneGUIPrefix + 0x1A6};
constexpr WidgetID kRuntPercent{kCorvaneGUIPrefix + 0x1A7};
constexpr WidgetID kWidowsOrphans{kCorvaneGUIPrefix + 0x1A8};
constexpr WidgetID kWidowsOrphansParagraphs{kCorvaneGUIPrefix + 0x1A9};
constexpr WidgetID kWidowsOrphansNumberedLists{kCorvaneGUIPrefix + 0x1AA};
constexpr WidgetID kWidowsOrphansContents{kCorvaneGUIPrefix + 0x1AB};
constexpr WidgetID kWidowsOrphansIndexes{kCorvaneGUIPrefix + 0x1AC};
constexpr WidgetID kRuntPercentCaption{kCorvaneGUIPrefix + 0x1AE};
constexpr WidgetID kMinimumRiverLength{kCorvaneGUIPrefix + 0x1B0};
constexpr WidgetID kWidowsOrphansTables{kCorvaneGUIPrefix + 0x1B2};
// The highlight colours.
constexpr WidgetID kLoosenedColor{kCorvaneGUIPrefix + 0x2B};
constexpr WidgetID kTightenedColor{kCorvaneGUIPrefix + 0xC4};
constexpr WidgetID kRiverColor{kCorvaneGUIPrefix + 0xDF};
constexpr WidgetID kKeepViolationColor{kCorvaneGUIPrefix + 0x217};
}  // namespace PrefsWidgets

// ---- Widgets of the load-styles dialog ---------------------------------------------------------------------------
// The two choices for a style whose name the workspace has already; apart from the host's OK and Cancel.
namespace LoadStyleWidgets {
constexpr WidgetID kDialog{kCorvaneGUIPrefix + 0x2F0};
constexpr WidgetID kOverwrite{kCorvaneGUIPrefix + 0x2F1};
constexpr WidgetID kKeepBoth{kCorvaneGUIPrefix + 0x2F2};
}  // namespace LoadStyleWidgets

// The user-interface plug-in's entry point and resources: its classes, the strings of its panel and alerts.
#include "gui/actions/ActionResources.h"
#include "gui/dialogs/DialogResources.h"
#include "gui/plugin/GuiIDs.h"
#include "gui/plugin/PanelLayout.h"
#include "gui/prefs/PrefsResources.h"

#include "app/AppIDs.h"
#include "notify/ISubject.h"
#include "objmodel/IServiceProvider.h"
#include "objmodel/PlugIn.h"
#include "ui/UIIDs.h"

namespace {

// Builds the plug-in's whole resource record. It declares four classes here: the panel, the button
// and the slider each extend a host widget class with their own observer, detail controller or
// event handler. The document responder takes kInvalidClass as its parent, so it has only the
// service-provider and responder interfaces listed for it. Then come an empty list of interfaces
// added to host classes, the strings, two more empty lists, and the user-interface resources from
// GuiUserInterface.
PluginResources MakeResources() {
    // Each string key starts with the plug-in's prefix written as text, the same text the layouts
    // use, so "0x10BA00kVessaPanelTitleKey" here is the panel title that PanelLayout names. The
    // "0xBA400" keys are other keys whose display text this table supplies.
    PluginResources r{
        // Classes
        {
            {kVessaPanelWidgetBoss,
             kPalettePanelWidgetBoss,
             {{IID_IOBSERVER, kVessaPanelObserverImpl}, {IID_IPANELDETAILCONTROLLER, kVessaPanelDetailControllerImpl}},
             "kVessaPanelWidgetBoss"},
            {kVessaButtonWidgetBoss,
             kTriStateButtonWidgetBoss,
             {{IID_IOBSERVER, kVessaButtonObserverImpl}},
             "kVessaButtonWidgetBoss"},
            {kVessaSliderWidgetBoss,
             kSliderWidgetBoss,
             {{IID_IEVENTHANDLER, kVessaSilderEventHandlerImpl}},
             "kVessaSliderWidgetBoss"},
            {kVessaGuiDocResponderBoss,
             kInvalidClass,
             {{IID_ISERVICEPROVIDER, kVessaGuiDocResponderServiceProviderImpl},
              {IID_IRESPONDER, kVessaGuiDocResponderImpl}},
             "kVessaGuiDocResponderBoss"},
        },
        // Interfaces added to host classes
        {},
        // Strings
        {
            {"0x10BA00kVessaPanelTitleKey", "Copy Fitting"},
            {"0x10BA00kVessaGuiStyleLabelKey", "Style"},
            {"0x10BA00kVessaGuiScopeLabelKey", "Scope"},
            {"0x10BA00kVessaGuiDocumentWidgetKey", "Document"},
            {"0x10BA00kVessaGuiStoryWidgetKey", "Story"},
            {"0x10BA00kVessaGuiEndOfStoryWidgetKey", "To End of Story"},
            {"0x10BA00kVessaGuiSelectionWidgetKey", "Selection"},
            {"0x10BA00kVessaGuiNewStyleKey", "New"},
            {"0x10BA00kVessaGuiEditStyleKey", "Edit"},
            {"0x10BA00kVessaGuiDeleteStyleKey", "Delete"},
            {"0x10BA00kVessaGuiCopyfitSectionKey", "Copy-Fit"},
            {"0x10BA00kCopyfitBySliderUndoKey", "Copy-Fit with the Slider"},
            {"0x10BA00kCopyfitByValueUndoKey", "Copy-Fit to a Typed Value"},
            {"0x10BA00kVessaGuiMinimumKey", "Min"},
            {"0x10BA00kVessaGuiDesiredKey", "Desired"},
            {"0x10BA00kVessaGuiMaximumKey", "Max"},
            {"0x10BA00kVessaGuiWordSpacingKey", "Word"},
            {"0x10BA00kVessaGuiLetterSpacingKey", "Letter"},
            {"0x10BA00kVessaGuiGlyphScalingKey", "Glyph"},
            {"0x10BA00kVessaGuiTrackingKey", "Tracking"},
            {"0x10BA00kVessaGuiFindPreviousKey", "< Find"},
            {"0x10BA00kVessaGuiFindNextKey", "Find >"},
            {"0x10BA00kVessaGuiFixPreviousKey", "< Fix"},
            {"0x10BA00kVessaGuiFixNextKey", "Fix >"},
            {"0x10BA00kVessaGuiFixFoundKey", "Fix"},
            {"0x10BA00kVessaGuiBatchSectionKey", "Whole Scope"},
            {"0x10BA00kVessaGuiFindAllKey", "Find All"},
            {"0x10BA00kVessaGuiFixAllKey", "Fix All"},
            {"0x10BA00kVessaGuiNextOversetKey", "Next Overset"},
            {"0x10BA00kVessaGuiRemoveChangesKey", "Remove Changes"},
            // Results and alerts
            {"0x10BA00kViolationFoundStringKey", "Violation: "},
            {"0x10BA00kVessaLineBreakStringKey", "\n"},
            {"0x10BA00kFinishedSearchingStoryStringKey", "Finished searching the story."},
            {"0x10BA00kFinishedSearchingDocumentStringKey", "Finished searching the document."},
            {"0x10BA00kFinishedSearchingEndOfStoryStringKey", "Finished searching to the end of the story."},
            {"0x10BA00kFinishedSearchingSelectionStringKey", "Finished searching the selection."},
            {"0x10BA00kContinueFromStoryStartKey",
             "The end of the story was reached. Continue from the beginning of the story?"},
            {"0x10BA00kContinueFromStoryEndKey",
             "The beginning of the story was reached. Continue from the end of the story?"},
            {"0x10BA00kContinueFromDocumentEndKey",
             "The beginning of the document was reached. Continue from the end?"},
            {"0x10BA00kContinueFromInsertionPointKey",
             "The end of the story was reached. Continue from the insertion point?"},
            {"0x10BA00kContinueFromEndOfStoryKey",
             "The insertion point was reached. Continue from the end of the story?"},
            {"0x10BA00kContinueFromSelectionStartKey",
             "The end of the selection was reached. Continue from the beginning of the selection?"},
            {"0x10BA00kContinueFromSelectionEndKey",
             "The beginning of the selection was reached. Continue from the end of the selection?"},
            {"0x10BA00kActionNotAvailableStringKey", "This action is not available for the current selection."},
            {"0x10BA00kInvalidSelectionStringKey", "Select text or a text frame first."},
            {"0x10BA00kVessaGuiEndOfStoryReachedStringKey", "The end of the story was reached."},
            {"0x10BA00kNoMoreOversetsStringKey", "No more overset stories."},
            {"0x10BA00kNoMoreOversetsOnPagesStringKey",
             "No more overset stories on the document's pages. Text on master pages does not fit its frames; the "
             "window does not show master pages."},
            {"0x10BA00kVessaGuiNoStyleSelectedWarningKey", "Choose a fitting style first."},
            {"0x10BA00kIntEditBoxAlertStringKey", "Copy-fit steps go from ^1 to ^2."},
            {"0x10BA00kShouldRemovePellixChangesFromStoryKey",
             "Remove all copy-fitting changes from the story?"},
            {"0x10BA00kShouldRemovePellixChangesFromDocKey",
             "Remove the changes of rule fixes from the document? Copy-fit changes stay."},
            {"0x10BA00kShouldRemovePellixChangesFromEndOfStoryKey",
             "Remove the copy-fitting changes to the end of the story?"},
            {"0x10BA00kShouldRemovePellixChangesFromSelectionKey",
             "Remove the copy-fitting changes from the selection?"},
            {"0x10BA00alkVessaGuiDocResponderServiceStringKey", "Fitting Panel Style List"},
            // The model's keys that only this plug-in shows
            {"0xBA400kRecommendedFixStringKey", "Recommended fix: "},
            {"0xBA400kNoRuleViolationsFoundStringKey", "No rule violations were found."},
            {"0xBA400kErrorCannotFixWarningStringKey", "Some of the violations could not be fixed."},
            {"0xBA400kStyleContainsNoRulesErrorKey", "The fitting style has no rules."},
            {"0xBA400kNoMoreWidowsAlertStringKey", "No more runts were found."},
        },
        {},
        {},
        &corvane::gui::GuiUserInterface(),
    };
    // The dialogs', actions' and preferences' classes and strings are added after the record is
    // built, in that order, after the four classes above. The range-for keeps each returned list
    // alive for the whole loop, and every entry is moved into the record rather than copied.
    for (ClassDecl& c : corvane::gui::DialogClasses()) r.classes.push_back(std::move(c));
    for (StringTableEntry& s : corvane::gui::DialogStrings()) r.strings.push_back(std::move(s));
    for (ClassDecl& c : corvane::gui::VessaActionClasses()) r.classes.push_back(std::move(c));
    for (StringTableEntry& s : corvane::gui::VessaActionStrings()) r.strings.push_back(std::move(s));
    for (ClassDecl& c : corvane::gui::PrefsClasses()) r.classes.push_back(std::move(c));
    for (StringTableEntry& s : corvane::gui::PrefsStrings()) r.strings.push_back(std::move(s));
    // The record now holds this file's classes and strings plus every appended list; nothing here
    // checks for an ID declared twice.
    return r;
}

// Builds the record on the first call only and returns that same instance to every later caller.
// The function-local static is initialised once, thread-safely under C++11, when it is first
// reached. It does not depend on the order in which namespace-scope objects in other files are
// initialised.
const PluginResources& Resources() {
    // MakeResources runs here exactly once, and GuiUserInterface runs inside it, so the first call
    // to Resources also builds the user-interface record.
    static const PluginResources r = MakeResources();
    return r;
}

}  // namespace

// Registers the plug-in under kCorvaneGUIPrefix and the name "CorvaneGUI", with Resources as the
// function that supplies its record.
DECLARE_PLUGIN(kCorvaneGUIPrefix, "CorvaneGUI", Resources)

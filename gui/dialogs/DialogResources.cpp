// The resources of the edit-style dialog and its panels: their classes, layouts and strings.
#include "gui/dialogs/DialogResources.h"

#include "gui/dialogs/DialogIDs.h"
#include "gui/dialogs/StylePanelFields.h"

#include "model/interfaces/ModelIDs.h"

#include "notify/ISubject.h"
#include "objmodel/IServiceProvider.h"
#include "ui/UIIDs.h"

namespace corvane::gui {
namespace {

// Each call takes the next ID from one static counter that starts at the prefix plus 0x400, so no
// two labels share an ID, even across layouts. The counter is never reset, so building the layouts
// again hands out new, higher IDs.
WidgetDecl Label(WidgetID parent, PMRect frame, const char* text) {
    static uint32 next = kCorvaneGUIPrefix + 0x400;  // the dialogs' labels are never addressed
    return {.id = WidgetID(next++), .kind = kStaticTextWidgetBoss, .parent = parent, .frame = frame, .text = text};
}
// An editable text box that starts out showing "0" until its panel writes a real value into it.
WidgetDecl Field(WidgetID id, WidgetID parent, PMRect frame) {
    return {.id = id, .kind = kTextEditBoxWidgetBoss, .parent = parent, .frame = frame, .text = "0"};
}
// A static text that starts at "0". The copy-fit panel uses it for the step column, a value shown
// but not typed.
WidgetDecl Shown(WidgetID id, WidgetID parent, PMRect frame) {
    return {.id = id, .kind = kStaticTextWidgetBoss, .parent = parent, .frame = frame, .text = "0"};
}
// A number only the dialog writes.
WidgetDecl ShownNumber(WidgetID id, WidgetID parent, PMRect frame) {
    // The same box kind as Field, so it lines up with the fields beside it, but created disabled
    // so that it takes no input. The limits panel uses it for the increment column.
    return {.id = id, .kind = kTextEditBoxWidgetBoss, .parent = parent, .frame = frame, .text = "0", .enabled = false};
}
// A push button whose click sends kTrueStateMessage. AddCancelAndOK builds its buttons directly
// and sets no click message.
WidgetDecl Button(WidgetID id, WidgetID parent, PMRect frame, const char* text) {
    return {.id = id, .kind = kButtonWidgetBoss, .parent = parent, .frame = frame, .text = text,
            .clickMessage = kTrueStateMessage};
}

// A 720 by 540 dialog. The name row sits at the top. The panel list (x 12 to 170) and the switcher
// (x 180 to 708) share the band from y 46 to y 486. The note, Apply, Cancel and OK sit in the
// strip below that band.
LayoutDecl EditStyleDialogLayout() {
    using namespace EditStyleWidgets;
    LayoutDecl layout{.resourceID = kEditPellixStyleDialogLayoutID};
    auto& w = layout.widgets;
    // The root widget is of kEditPellixStyleDialogBoss, so every interface listed for that class
    // in DialogClasses lives on the dialog panel itself, including the style interface.
    w.push_back({.id = kDialog, .kind = kEditPellixStyleDialogBoss, .frame = {0, 0, 720, 540},
                 .text = "0x10BA00kVessaGuiProfileOptionsPanelTitleKey"});
    w.push_back(Label(kDialog, {12, 14, 90, 32}, "0x10BA00kEditStyleNameLabelKey"));
    w.push_back({.id = kName, .kind = kTextEditBoxWidgetBoss, .parent = kDialog, .frame = {92, 12, 420, 34}});
    // The panel list uses the shared kSelectableDialogListWidgetID, not an ID from
    // EditStyleWidgets.
    w.push_back({.id = kSelectableDialogListWidgetID, .kind = kEditPellixStylePanelListBoss, .parent = kDialog,
                 .frame = {12, 46, 170, 486}});
    w.push_back({.id = kSwitcher, .kind = kEditPellixStyleSwitcherBoss, .parent = kDialog,
                 .frame = {180, 46, 708, 486}});
    w.push_back({.id = kValuesNote, .kind = kStaticTextWidgetBoss, .parent = kDialog, .frame = {12, 498, 400, 516},
                 .text = "0x10BA00kEditStyleValuesNoteKey"});
    w.push_back({.id = kApply, .kind = kButtonWidgetBoss, .parent = kDialog, .frame = {420, 496, 510, 526},
                 .text = "0x10BA00kEditStyleApplyKey", .clickMessage = kTrueStateMessage});
    // With right 702 and top 497, Cancel spans 512 to 602 and OK spans 612 to 702, both from 497
    // to 525. Apply, which ends at 510, stays two points clear of Cancel.
    AddCancelAndOK(w, kDialog, 702, 497);
    return layout;
}

// One row of the panel list: a 158 by 22 tree node with the panel's name text inset 6 points from
// its left. The node's ID is computed here from 0x47 plus 0x300 and is used only as the text's
// parent.
LayoutDecl PanelRowLayout() {
    // Declared locally, so this ID appears in no shared namespace. Any code that looks for the row
    // node must rebuild it the same way.
    constexpr WidgetID kRow{kCorvaneGUIPrefix + 0x47 + 0x300};
    return {.resourceID = kEditPellixStylePanelRowLayoutID,
            .widgets = {{.id = kRow, .kind = kTreeNodeWidgetBoss, .frame = {0, 0, 158, 22}},
                        {.id = EditStyleWidgets::kPanelRowText, .kind = kStaticTextWidgetBoss, .parent = kRow,
                         .frame = {6, 2, 156, 20}}}};
}

// Three header labels at y 10 to 28 mark the columns: minimum at x 130, maximum at 220, step at
// 310. Below them, each entry of CopyfitSettingFields gets one row, 30 points apart, starting at y
// 36.
LayoutDecl CopyfitSettingsPanelLayout() {
    const WidgetID root = EditStyleWidgets::kCopyfitPanel;
    LayoutDecl layout{.resourceID = kCopyfitSliderSettingsPanelLayoutID};
    auto& w = layout.widgets;
    w.push_back({.id = root, .kind = kGenericPanelWidgetBoss, .frame = {0, 0, 528, 440},
                 .text = "0x10BA00kCopyfitSliderSettingsPanelKey"});
    w.push_back(Label(root, {130, 10, 210, 28}, "0x10BA00kVessaGuiMinimumKey"));
    w.push_back(Label(root, {220, 10, 300, 28}, "0x10BA00kVessaGuiMaximumKey"));
    w.push_back(Label(root, {310, 10, 420, 28}, "0x10BA00kCopyfitStepKey"));
    PMReal top = 36;
    // Label and step text are moved down 2 points and made 18 high so they sit centred against the
    // 22-point fields. With three entries, for example, the rows start at 36, 66 and 96, and top
    // ends at 126.
    for (const CopyfitFields& f : CopyfitSettingFields()) {
        w.push_back(Label(root, {10, top + 2, 125, top + 20}, f.label));
        w.push_back(Field(f.minimum, root, {130, top, 210, top + 22}));
        w.push_back(Field(f.maximum, root, {220, top, 300, top + 22}));
        // The step column is a static Shown text, unlike the disabled box of the limits panel, so
        // it is shown here and never typed.
        w.push_back(Shown(f.increment, root, {310, top + 2, 420, top + 20}));
        top += 30;
    }
    // After the loop, top lies just below the last row. The slider-limit row sits 12 to 14 points
    // lower still, so it stands apart from the per-element rows: with top 126, its field spans 138
    // to 160.
    w.push_back(Label(root, {10, top + 14, 125, top + 32}, "0x10BA00kCopyfitSliderLimitKey"));
    w.push_back(Field(kCopyfitSliderLimitField, root, {130, top + 12, 210, top + 34}));
    return layout;
}

// Four columns (minimum at x 170, maximum at 250, steps at 330, increment at 410) under labels at
// y 4 to 22. One row per entry of RuleLimitFields, 29 points apart from y 26. Only the increment
// box is created disabled.
LayoutDecl RuleLimitsPanelLayout() {
    const WidgetID root = EditStyleWidgets::kLimitsPanel;
    LayoutDecl layout{.resourceID = kRuleLimitsPanelLayoutID};
    auto& w = layout.widgets;
    w.push_back({.id = root, .kind = kGenericPanelWidgetBoss, .frame = {0, 0, 528, 440},
                 .text = "0x10BA00kRuleLimitsPanelKey"});
    w.push_back(Label(root, {170, 4, 240, 22}, "0x10BA00kVessaGuiMinimumKey"));
    w.push_back(Label(root, {250, 4, 320, 22}, "0x10BA00kVessaGuiMaximumKey"));
    w.push_back(Label(root, {330, 4, 400, 22}, "0x10BA00kLimitsStepsKey"));
    w.push_back(Label(root, {410, 4, 520, 22}, "0x10BA00kCopyfitStepKey"));
    PMReal top = 26;
    for (const LimitFields& f : RuleLimitFields()) {
        w.push_back(Label(root, {10, top + 2, 165, top + 20}, f.label));
        w.push_back(Field(f.minimum, root, {170, top, 240, top + 22}));
        w.push_back(Field(f.maximum, root, {250, top, 320, top + 22}));
        w.push_back(Field(f.steps, root, {330, top, 400, top + 22}));
        w.push_back(ShownNumber(f.increment, root, {410, top, 480, top + 22}));
        top += 29;
    }
    return layout;
}

// The rule list fills the panel down to y 396. The five buttons share the strip from y 406 to 432,
// with a wider gap before Move Up.
LayoutDecl RulesPanelLayout() {
    using namespace RulesPanelWidgets;
    const WidgetID root = EditStyleWidgets::kRulesPanel;
    LayoutDecl layout{.resourceID = kRulesPanelLayoutID};
    auto& w = layout.widgets;
    w.push_back({.id = root, .kind = kGenericPanelWidgetBoss, .frame = {0, 0, 528, 440},
                 .text = "0x10BA00kRulesPanelKey"});
    w.push_back({.id = kRuleList, .kind = kPellixRuleListTreeBoss, .parent = root, .frame = {8, 8, 520, 396}});
    w.push_back(Button(kNewRule, root, {8, 406, 98, 432}, "0x10BA00kNewRuleKey"));
    w.push_back(Button(kEditRule, root, {104, 406, 194, 432}, "0x10BA00kEditRuleKey"));
    w.push_back(Button(kDeleteRule, root, {200, 406, 290, 432}, "0x10BA00kDeleteRuleKey"));
    w.push_back(Button(kMoveUp, root, {340, 406, 428, 432}, "0x10BA00kMoveRuleUpKey"));
    w.push_back(Button(kMoveDown, root, {432, 406, 520, 432}, "0x10BA00kMoveRuleDownKey"));
    // Runs after all the buttons are pushed, and matches them by ID, so only New starts enabled. A
    // button added after this loop would keep the default enabling.
    for (WidgetDecl& d : w)
        if (d.id == kEditRule || d.id == kDeleteRule || d.id == kMoveUp || d.id == kMoveDown) d.enabled = false;
    return layout;
}

// A 500 by 60 rule node holding three label and text pairs, stacked at y 2, 21 and 40, each 18
// high. The labels carry keys; the value texts are declared without text.
LayoutDecl RuleRowLayout() {
    using namespace RulesPanelWidgets;
    LayoutDecl layout{.resourceID = kPellixRuleRowLayoutID};
    auto& w = layout.widgets;
    w.push_back({.id = kRowRoot, .kind = kPellixRuleNodeBoss, .frame = {0, 0, 500, 60}});
    w.push_back({.id = kScopeLabel, .kind = kStaticTextWidgetBoss, .parent = kRowRoot, .frame = {4, 2, 90, 20},
                 .text = "0x10BA00kNewPellixRuleScopeTextKey"});
    w.push_back({.id = kScopeText, .kind = kStaticTextWidgetBoss, .parent = kRowRoot, .frame = {92, 2, 496, 20}});
    w.push_back({.id = kFindLabel, .kind = kStaticTextWidgetBoss, .parent = kRowRoot, .frame = {4, 21, 90, 39},
                 .text = "0x10BA00kNewPellixRuleFindWhatTextKey"});
    w.push_back({.id = kFindText, .kind = kStaticTextWidgetBoss, .parent = kRowRoot, .frame = {92, 21, 496, 39}});
    w.push_back({.id = kFixLabel, .kind = kStaticTextWidgetBoss, .parent = kRowRoot, .frame = {4, 40, 90, 58},
                 .text = "0x10BA00kNewPellixRuleFixUsingTextKey"});
    w.push_back({.id = kFixText, .kind = kStaticTextWidgetBoss, .parent = kRowRoot, .frame = {92, 40, 496, 58}});
    return layout;
}

}  // namespace

// Cancel is pushed before OK. Both are 90 wide with a 10-point gap between them and 28 high from
// top.
void AddCancelAndOK(std::vector<WidgetDecl>& widgets, WidgetID parent, PMReal right, PMReal top) {
    widgets.push_back({.id = kCancelButtonWidgetID, .kind = kButtonWidgetBoss, .parent = parent,
                       .frame = {right - 190, top, right - 100, top + 28}, .text = "0x10BA00kDialogCancelKey"});
    widgets.push_back({.id = kOKButtonWidgetID, .kind = kButtonWidgetBoss, .parent = parent,
                       .frame = {right - 90, top, right, top + 28}, .text = "0x10BA00kDialogOKKey"});
}

// The six edit-style layouts come first, then the edit-rule dialog's layouts, each moved onto the
// end.
std::vector<LayoutDecl> DialogLayouts() {
    std::vector<LayoutDecl> layouts{EditStyleDialogLayout(), PanelRowLayout(),   CopyfitSettingsPanelLayout(),
                                    RuleLimitsPanelLayout(), RulesPanelLayout(), RuleRowLayout()};
    for (LayoutDecl& l : RuleDialogLayouts()) layouts.push_back(std::move(l));
    return layouts;
}

// Eight classes of the edit-style dialog and its panels. Each entry pairs a class with a second
// class and a set of interface-to-implementation pairs, then its name string. The switcher carries
// both the selectable switcher and the style's edit data, and the dialog class also carries a
// style. The rule dialog's classes are appended after these.
std::vector<ClassDecl> DialogClasses() {
    std::vector<ClassDecl> classes{
        {kEditPellixStyleDialogBoss,
         kDialogPanelBoss,
         {{IID_ISERVICEPROVIDER, kDialogServiceProviderImpl},
          {IID_IDIALOGCREATOR, kEditPellixStyleDialogCreatorImpl},
          {IID_IDIALOGCONTROLLER, kEditPellixStyleDialogControllerImpl},
          {IID_IOBSERVER, kEditPellixStyleDialogObserverImpl},
          {IID_IVESSASTYLE, kVessaStyleImpl}},
         "kEditPellixStyleDialogBoss"},
        {kEditPellixStyleSwitcherBoss,
         kSelectablePanelWidgetBoss,
         {{IID_ISELECTABLEDIALOGSWITCHER, kEditPellixStyleTreeViewDlgSwitcherImpl},
          {IID_IEDITPELLIXSTYLEDATA, kEditPellixStyleDataImpl}},
         "kEditPellixStyleSwitcherBoss"},
        {kEditPellixStylePanelListBoss,
         kTreeViewWidgetBoss,
         {{IID_ITREEVIEWHIERARCHYADAPTER, kEditPellixStyleTreeViewAdapterImpl},
          {IID_ITREEVIEWWIDGETMGR, kEditPellixStyleTreeViewWidgetMgrImpl}},
         "kEditPellixStylePanelListBoss"},
        {kCopyfitSliderSettingsPanelBoss,
         kGenericPanelWidgetBoss,
         {{IID_IPANELCREATOR, kCopyfitSliderSettingsPanelCreatorImpl},
          {IID_IOBSERVER, kTightenOrLoosenPanelObserverImpl},
          {IID_IDIALOGCONTROLLER, kCopyfitSliderSettingsPanelControllerImpl}},
         "kCopyfitSliderSettingsPanelBoss"},
        {kRulesPanelBoss,
         kGenericPanelWidgetBoss,
         {{IID_IPANELCREATOR, kRulesPanelCreatorImpl}, {IID_IOBSERVER, kEditPellixStyleRulesObserverImpl}},
         "kRulesPanelBoss"},
        {kRuleLimitsPanelBoss,
         kGenericPanelWidgetBoss,
         {{IID_IPANELCREATOR, kRuleLimitsPanelCreatorImpl}, {IID_IOBSERVER, kEditPellixStyleRuleLimitsObserverImpl}},
         "kRuleLimitsPanelBoss"},
        {kPellixRuleListTreeBoss,
         kTreeViewWidgetBoss,
         {{IID_ITREEVIEWHIERARCHYADAPTER, kPellixRuleListTreeViewAdapterImpl},
          {IID_ITREEVIEWWIDGETMGR, kPellixRuleListTreeViewWidgetMgrImpl}},
         "kPellixRuleListTreeBoss"},
        {kPellixRuleNodeBoss, kTreeNodeWidgetBoss, {{IID_IEVENTHANDLER, kVessaRuleNodeEHImpl}}, "kPellixRuleNodeBoss"},
    };
    // Moved rather than copied from the vector that RuleDialogClasses returns.
    for (ClassDecl& c : RuleDialogClasses()) classes.push_back(std::move(c));
    return classes;
}

// Pairs each key used by the layouts, alerts and rule lists with its English text. The alert texts
// take ^1 to ^3 as the field name and the two ends of its range. OptionPanels in the rule dialog
// matches the rule-kind keys below exactly, so a renamed kind key must be renamed there too.
std::vector<StringTableEntry> DialogStrings() {
    std::vector<StringTableEntry> strings{
        {"0x10BA00kVessaGuiProfileOptionsPanelTitleKey", "Fitting Style Options"},
        {"0x10BA00kEditStyleNameLabelKey", "Name"},
        {"0x10BA00kEditStyleValuesNoteKey", "Spacing and scaling in %, tracking in 1/1000 em."},
        {"0x10BA00kEditStyleApplyKey", "Apply"},
        {"0x10BA00kDialogOKKey", "OK"},
        {"0x10BA00kDialogCancelKey", "Cancel"},
        {"0x10BA00kPellixFailedToEditStyleStringKey", "The fitting style could not be changed."},
        {"0x10BA00kEmptyStyleNameStringKey", "Enter a name for the fitting style."},
        {"0x10BA00kCopyfitSliderSettingsPanelKey", "Copy-Fit Slider"},
        {"0x10BA00kRulesPanelKey", "Rules"},
        {"0x10BA00kRuleLimitsPanelKey", "Rule Limits"},
        {"0x10BA00kCopyfitStepKey", "Step"},
        {"0x10BA00kCopyfitSliderLimitKey", "Slider limit"},
        {"0x10BA00kLimitsStepsKey", "Steps"},
        {"0x10BA00kLimitsFontSizeKey", "Font size"},
        {"0x10BA00kLimitsLeadingKey", "Leading"},
        {"0x10BA00kLimitsAutoLeadingKey", "Auto leading"},
        {"0x10BA00kLimitsTrackingKey", "Tracking"},
        {"0x10BA00kLimitsHorizontalScaleKey", "Horizontal scale"},
        {"0x10BA00kLimitsSpaceBeforeKey", "Space before"},
        {"0x10BA00kLimitsSpaceAfterKey", "Space after"},
        {"0x10BA00kLimitsSpaceBetweenKey", "Space between"},
        {"0x10BA00kLimitsTextFrameHeightKey", "Frame height"},
        {"0x10BA00kLimitsSpaceBeforeFootnoteKey", "Space before footnotes"},
        {"0x10BA00kLimitsSpaceBetweenFootnotesKey", "Space between footnotes"},
        {"0x10BA00kLimitsWordSpacingKey", "Word spacing"},
        {"0x10BA00kLimitsLetterSpacingKey", "Letter spacing"},
        {"0x10BA00kLimitsGlyphScalingKey", "Glyph scaling"},
        // A value refused: ^1 names the field (for a copy-fit element its minimum or maximum), ^2 and ^3 the ends of
        // the range it takes (a minimum goes up to its maximum, a maximum from its minimum).
        {"0x10BA00kWordSpacingAlertKey", "Word spacing ^1: enter a number from ^2 to ^3."},
        {"0x10BA00kLetterSpacingAlertKey", "Letter spacing ^1: enter a number from ^2 to ^3."},
        {"0x10BA00kGlyphScalingAlertKey", "Glyph scaling ^1: enter a number from ^2 to ^3."},
        {"0x10BA00kTrackingAlertKey", "Tracking ^1: enter a number from ^2 to ^3."},
        {"0x10BA00kCopyfitSliderLimitAlertStringKey", "^1: enter a number from ^2 to ^3."},
        {"0x10BA00kStepsAlertStringKey", "^1: enter a number of steps from ^2 to ^3."},
        {"0x10BA00kFieldRangeAlertStringKey", "^1: enter a number from ^2 to ^3."},
        {"0x10BA00kFieldWholeRangeAlertStringKey", "^1: enter a whole number from ^2 to ^3."},
        {"0x10BA00kFieldMinimumKey", "minimum"},
        {"0x10BA00kFieldMaximumKey", "maximum"},
        {"0x10BA00kFieldStepsKey", "steps"},
        {"0x10BA00kNewRuleKey", "New..."},
        {"0x10BA00kEditRuleKey", "Edit..."},
        {"0x10BA00kDeleteRuleKey", "Delete"},
        {"0x10BA00kMoveRuleUpKey", "Move Up"},
        {"0x10BA00kMoveRuleDownKey", "Move Down"},
        {"0x10BA00kNewPellixRuleScopeTextKey", "Where:"},
        {"0x10BA00kNewPellixRuleFindWhatTextKey", "Find:"},
        {"0x10BA00kNewPellixRuleFixUsingTextKey", "Fix using:"},
        {"0x10BA00kNoRuleSelectedErrorStringKey", "Select a rule first."},
        {"0x10BA00kRuleCategorySelectedErrorStringKey", "Select a rule, not a category."},
        // The rule kinds, as the rule lists name them.
        {"0xBA400kFixParagraphWidowsStringKey", "Runts"},
        {"0xBA400kFitParagraphsToMinStringKey", "Paragraphs with too few lines"},
        {"0xBA400kFitParagraphsToMaxStringKey", "Paragraphs with too many lines"},
        {"0xBA400kFitParagraphsToExactStringKey", "Paragraphs with the wrong number of lines"},
        {"0xBA400kFixLastColInStoryStringKey", "Short last columns"},
        {"0xBA400tfpkFillColumnHolesStringKey", "Holes at column bottoms"},
        {"0xBA400kFixParagraphWidowsOrOrphansStringKey", "Widows and orphans of every kind"},
        {"0xBA400kFixIndexWidowsOrOrphansStringKey", "Widows and orphans in indexes"},
        {"0xBA400kFixParagraphsWidowsOrOrphansStringKey", "Widows and orphans in paragraphs"},
        {"0xBA400kFixListWidowsOrOrphansStringKey", "Widows and orphans in numbered lists"},
        {"0xBA400kFixTableWidowsOrOrphansStringKey", "Widows and orphans in tables"},
        {"0xBA400kFixTocWidowsOrOrphansStringKey", "Widows and orphans in tables of contents"},
        {"0xBA400kFitColumnsStringKey", "Unbalanced columns"},
        {"0xBA400kFixOversetsStringKey", "Overset stories"},
        {"0xBA400kFixStoriesKeepViolationsStringKey", "Keep violations"},
        {"0xBA400kRuleAlreadyExistsErrorKey", "The style has a rule like this already."},
        {"0x10BA00kPellixStyleCreateRuleDlgStringKey", "New Rule"},
        {"0x10BA00kPellixStyleEditRuleDlgStringKey", "Edit Rule"},
    };
    // The edit-rule dialog's strings follow the edit-style ones in the same table.
    for (StringTableEntry& e : RuleDialogStrings()) strings.push_back(std::move(e));
    return strings;
}

}  // namespace corvane::gui

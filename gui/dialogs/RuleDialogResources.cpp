// The resources of the edit-rule dialog: its layout and rows, its classes and its strings.
#include "gui/dialogs/DialogResources.h"

#include "gui/dialogs/DialogIDs.h"

#include "model/interfaces/ModelIDs.h"

#include "cmd/CmdIDs.h"
#include "notify/ISubject.h"
#include "ui/UIIDs.h"

namespace corvane::gui {
namespace {

using namespace EditRuleWidgets;

// IDs come from one static counter that starts at kCorvaneGUIPrefix + 0x500 and is shared by every
// label of every layout. Each label's ID therefore depends on the order in which the labels are
// built. text holds a string key.
WidgetDecl Text(WidgetID parent, PMRect frame, const char* text) {
    static uint32 next = kCorvaneGUIPrefix + 0x500;  // labels are never addressed
    return {.id = WidgetID(next++), .kind = kStaticTextWidgetBoss, .parent = parent, .frame = frame, .text = text};
}
// A generic panel, visible unless told otherwise. The groups built hidden here share one frame
// each and are shown one at a time.
WidgetDecl Group(WidgetID id, WidgetID parent, PMRect frame, bool visible = true) {
    return {.id = id, .kind = kGenericPanelWidgetBoss, .parent = parent, .frame = frame, .visible = visible};
}
// A text edit box that starts out holding "0".
WidgetDecl Number(WidgetID id, WidgetID parent, PMRect frame) {
    return {.id = id, .kind = kTextEditBoxWidgetBoss, .parent = parent, .frame = frame, .text = "0"};
}
WidgetDecl Check(WidgetID id, WidgetID parent, PMRect frame, const char* text) {
    return {.id = id, .kind = kCheckBoxWidgetBoss, .parent = parent, .frame = frame, .text = text};
}
// Every push button sends kTrueStateMessage when clicked, one of the messages
// EditAttributesDlgObserver reacts to.
WidgetDecl Push(WidgetID id, WidgetID parent, PMRect frame, const char* text) {
    return {.id = id, .kind = kButtonWidgetBoss, .parent = parent, .frame = frame, .text = text,
            .clickMessage = kTrueStateMessage};
}

// The two attribute lists under their labels, from `top` to `bottom`, with the buttons that move rows between them.
void AddAttributeLists(std::vector<WidgetDecl>& w, WidgetID parent, PMReal top, PMReal bottom) {
    // The left list spans x 10 to 250, the buttons 260 to 330, and the right list 340 to 580.
    // Labels take top to top+18 and the trees start at top+20. With top 198 and bottom 400, the
    // trees run from 218 to 400.
    w.push_back(Text(parent, {10, top, 250, top + 18}, "0x10BA00kAvailableAttributesLabelKey"));
    w.push_back(Text(parent, {340, top, 580, top + 18}, "0x10BA00kSelectedAttributesLabelKey"));
    w.push_back(
        {.id = kAvailable, .kind = kPellixRuleAttributesTreeBoss, .parent = parent, .frame = {10, top + 20, 250, bottom}});
    // The buttons sit 62 and 96 below top, each 24 high, between the two trees.
    w.push_back(Push(kAddAttribute, parent, {260, top + 62, 330, top + 86}, ">>"));
    w.push_back(Push(kRemoveAttribute, parent, {260, top + 96, 330, top + 120}, "<<"));
    w.push_back(
        {.id = kSelected, .kind = kPellixRuleAttributesTreeBoss, .parent = parent, .frame = {340, top + 20, 580, bottom}});
}

// A dialog of 780 by 620. The kind and scope drop-downs are at the top, the style lists at 40 to
// 190, and the attribute lists from 198 to 400. On the right, groups stacked in one frame form a
// detail column, and option panels are stacked in one frame below. Cancel and OK close the layout.
LayoutDecl EditRuleDialogLayout() {
    LayoutDecl layout{.resourceID = kEditPellixRuleDialogLayoutID};
    auto& w = layout.widgets;
    w.push_back({.id = kDialog, .kind = kEditPellixRuleDialogBoss, .frame = {0, 0, 780, 620},
                 .text = "0x10BA00kPellixStyleEditRuleDlgStringKey"});
    // Hidden and 1 by 1, so it takes no visible room in the dialog.
    w.push_back({.id = kInRuleDialog, .kind = kStaticTextWidgetBoss, .parent = kDialog, .frame = {0, 0, 1, 1},
                 .visible = false});
    // Kind and scope.
    w.push_back(Text(kDialog, {10, 12, 86, 30}, "0x10BA00kRuleKindLabelKey"));
    // Fifteen string keys. An item's position in this list is its index in the drop-down.
    w.push_back({.id = kRuleKind,
                 .kind = kDropDownListWidgetBoss,
                 .parent = kDialog,
                 .frame = {90, 10, 420, 32},
                 .items = {"0xBA400kFixParagraphWidowsStringKey", "0xBA400kFitParagraphsToMinStringKey",
                           "0xBA400kFitParagraphsToMaxStringKey", "0xBA400kFitParagraphsToExactStringKey",
                           "0xBA400kFixLastColInStoryStringKey", "0xBA400tfpkFillColumnHolesStringKey",
                           "0xBA400kFixParagraphWidowsOrOrphansStringKey", "0xBA400kFixParagraphsWidowsOrOrphansStringKey",
                           "0xBA400kFixTableWidowsOrOrphansStringKey", "0xBA400kFixTocWidowsOrOrphansStringKey",
                           "0xBA400kFixIndexWidowsOrOrphansStringKey", "0xBA400kFixListWidowsOrOrphansStringKey",
                           "0xBA400kFixOversetsStringKey", "0xBA400kFixStoriesKeepViolationsStringKey",
                           "0xBA400kFitColumnsStringKey"}});
    w.push_back(Text(kDialog, {430, 12, 496, 30}, "0x10BA00kRuleScopeLabelKey"));
    // Two items: index 0 for all paragraph styles and index 1 for the chosen ones.
    w.push_back({.id = kScope,
                 .kind = kDropDownListWidgetBoss,
                 .parent = kDialog,
                 .frame = {500, 10, 770, 32},
                 .items = {"0x10BA00kPellixStyleAlldParaStylesTextKey",
                           "0x10BA00kPellixStyleSelectedParaStylesNoColonTextKey"}});
    // Paragraph styles.
    w.push_back(Group(kStyleGroup, kDialog, {10, 40, 770, 190}));
    // Frames are relative to kStyleGroup: the left list runs from 0 to 330, the right from 430 to
    // 760, and the buttons sit between them at 340 to 420.
    w.push_back(Text(kStyleGroup, {0, 0, 330, 18}, "0x10BA00kOtherStylesLabelKey"));
    w.push_back(Text(kStyleGroup, {430, 0, 760, 18}, "0x10BA00kRuleStylesLabelKey"));
    // Both style trees are kPellixRuleStylesTreeBoss. Their rows use the style row built by
    // StyleRow.
    w.push_back({.id = kOtherStyles, .kind = kPellixRuleStylesTreeBoss, .parent = kStyleGroup, .frame = {0, 20, 330, 150}});
    w.push_back(Push(kAddStyle, kStyleGroup, {340, 50, 420, 74}, ">>"));
    w.push_back(Push(kRemoveStyle, kStyleGroup, {340, 84, 420, 108}, "<<"));
    w.push_back(
        {.id = kSpecifiedStyles, .kind = kPellixRuleStylesTreeBoss, .parent = kStyleGroup, .frame = {430, 20, 760, 150}});
    // Attributes.
    AddAttributeLists(w, kDialog, 198, 400);
    // The line just under the attribute lists, at 404 to 422.
    w.push_back({.id = kSummary, .kind = kStaticTextWidgetBoss, .parent = kDialog, .frame = {10, 404, 580, 422}});
    // The chosen attribute.
    w.push_back({.id = kDetailHeading, .kind = kStaticTextWidgetBoss, .parent = kDialog, .frame = {590, 198, 770, 216},
                 .text = "0x10BA00kNewPellixStyleAttributeTextKey"});
    // Each row is one group: column 0 is the group's ID, and columns 1 to 4 are the fields for the
    // four labels below, in order. Row u shows units[u] beside its fields.
    const WidgetID numeric[4][5] = {{W(0x14E), W(0x213), W(0x157), W(0x158), W(0x156)},
                                    {W(0x14D), W(0x216), W(0x154), W(0x155), W(0x153)},
                                    {W(0x14C), W(0x215), W(0x151), W(0x152), W(0x150)},
                                    {W(0x14F), W(0x214), W(0x15A), W(0x15B), W(0x159)}};
    const char* units[4] = {"%", "pt", "pt", "/1000 em"};
    // Four hidden groups share the frame 590,220 to 770,400. Their rows are 30 apart from 4; for
    // example, r = 2 gives top 64, a field at 64 to 86 and labels at 66 to 84.
    for (int32 u = 0; u < 4; ++u) {
        const WidgetID g = numeric[u][0];
        w.push_back(Group(g, kDialog, {590, 220, 770, 400}, false));
        const char* labels[4] = {"0x10BA00kLimitsStepsKey", "0x10BA00kVessaGuiMinimumKey", "0x10BA00kVessaGuiMaximumKey",
                                 "0x10BA00kCopyfitStepKey"};
        for (int32 r = 0; r < 4; ++r) {
            const PMReal top = 4 + 30 * r;
            w.push_back(Text(g, {0, top + 2, 80, top + 20}, labels[r]));
            WidgetDecl field = Number(numeric[u][r + 1], g, {84, top, 150, top + 22});
            // The fourth field of each group, the one with the step label, is built disabled.
            if (r == 3) field.enabled = false;
            w.push_back(field);
            w.push_back(Text(g, {152, top + 2, 180, top + 20}, units[u]));
        }
    }
    // These groups take the same frame as the four numeric groups, so only their visibility tells
    // them apart.
    w.push_back(Group(kDetailSpare, kDialog, {590, 220, 770, 400}, false));
    w.push_back(Group(kKeepLinesGroup, kDialog, {590, 220, 770, 400}, false));
    w.push_back(Text(kKeepLinesGroup, {0, 6, 100, 24}, "0x10BA00kKeepLinesStartKey"));
    w.push_back(Number(kKeepLinesFirst, kKeepLinesGroup, {104, 4, 170, 26}));
    w.push_back(Text(kKeepLinesGroup, {0, 36, 100, 54}, "0x10BA00kKeepLinesEndKey"));
    w.push_back(Number(kKeepLinesSecond, kKeepLinesGroup, {104, 34, 170, 56}));
    w.push_back(Group(kKeepOptionsGroup, kDialog, {590, 220, 770, 400}, false));
    w.push_back(Check(kKeepOptionsFirstFlag, kKeepOptionsGroup, {0, 4, 180, 24}, "0x10BA00kKeepWithNextKey"));
    w.push_back(Check(kKeepOptionsSecondFlag, kKeepOptionsGroup, {0, 30, 180, 50}, "0x10BA00kKeepLinesTogetherKey"));
    w.push_back(Text(kKeepOptionsGroup, {0, 62, 100, 80}, "0x10BA00kKeepLinesCountKey"));
    w.push_back(Number(kKeepOptionsCount, kKeepOptionsGroup, {104, 60, 170, 82}));
    w.push_back(Group(kKeepRowsGroup, kDialog, {590, 220, 770, 400}, false));
    w.push_back(Check(kKeepRowsFirstFlag, kKeepRowsGroup, {0, 4, 180, 24}, "0x10BA00kKeepFirstRowsKey"));
    w.push_back(Number(kKeepRowsFirstCount, kKeepRowsGroup, {104, 28, 170, 50}));
    w.push_back(Check(kKeepRowsSecondFlag, kKeepRowsGroup, {0, 56, 180, 76}, "0x10BA00kKeepLastRowsKey"));
    w.push_back(Number(kKeepRowsSecondCount, kKeepRowsGroup, {104, 80, 170, 102}));
    // The options of the kinds, one panel shown at a time.
    const PMRect options{10, 432, 770, 570};
    w.push_back(Group(kRuntPanel, kDialog, options, false));
    w.push_back(Check(kRuntByCharacters, kRuntPanel, {0, 4, 200, 24}, "0x10BA00kRuntByCharactersKey"));
    w.push_back(Number(kRuntCharacters, kRuntPanel, {204, 2, 270, 24}));
    w.push_back(Check(kRuntByLength, kRuntPanel, {0, 34, 200, 54}, "0x10BA00kRuntByLengthKey"));
    w.push_back(Number(kRuntLength, kRuntPanel, {204, 32, 270, 54}));
    w.push_back(Group(kLineCountPanel, kDialog, options, false));
    w.push_back(Text(kLineCountPanel, {0, 4, 110, 22}, "0x10BA00kLineCountLabelKey"));
    w.push_back(Number(kLineCount, kLineCountPanel, {110, 2, 160, 24}));
    w.push_back(Group(kHolesPanel, kDialog, options, false));
    w.push_back(Text(kHolesPanel, {0, 4, 175, 22}, "0x10BA00kMaxHoleLabelKey"));
    w.push_back(Number(kMaxDistance, kHolesPanel, {180, 2, 260, 24}));
    w.push_back(Text(kHolesPanel, {265, 4, 405, 22}, "0x10BA00kIgnoreHolesLabelKey"));
    w.push_back(Number(kIgnoreHoles, kHolesPanel, {410, 2, 490, 24}));
    w.push_back(Group(kLastColumnPanel, kDialog, options, false));
    w.push_back(Text(kLastColumnPanel, {0, 4, 300, 22}, "0x10BA00kLastColumnLabelKey"));
    w.push_back(Number(kLastColumnLines, kLastColumnPanel, {305, 2, 350, 24}));
    w.push_back(Group(kKindsPanel, kDialog, options, false));
    const std::pair<WidgetID, const char*> kinds[] = {{kKindParagraphs, "0x10BA00kKindParagraphsKey"},
                                                      {kKindLists, "0x10BA00kKindListsKey"},
                                                      {kKindContents, "0x10BA00kKindContentsKey"},
                                                      {kKindIndexes, "0x10BA00kKindIndexesKey"},
                                                      {kKindTables, "0x10BA00kKindTablesKey"}};
    // The check boxes stack 24 apart from 2, each 20 high. The fifth, kKindTables, sits at 98 to
    // 118.
    PMReal top = 2;
    for (const auto& [id, label] : kinds) {
        w.push_back(Check(id, kKindsPanel, {0, top, 300, top + 20}, label));
        top += 24;
    }
    w.push_back(Group(kLevelPanel, kDialog, options, false));
    w.push_back(Check(kLevelOn, kLevelPanel, {0, 4, 250, 24}, "0x10BA00kLevelOptionKey"));
    // Two items: index 0 for any level and index 1 for the same level.
    w.push_back({.id = kLevel,
                 .kind = kDropDownListWidgetBoss,
                 .parent = kLevelPanel,
                 .frame = {0, 32, 250, 54},
                 .items = {"0x10BA00kWidowOrphanAnyParaLevelStringKey", "0x10BA00kWidowOrphanSameParaLevelStringKey"}});
    w.push_back(Text(kLevelPanel, {260, 34, 380, 52}, "0x10BA00kLevelLinesLabelKey"));
    w.push_back(Number(kLevelLines, kLevelPanel, {384, 32, 440, 54}));
    w.push_back(Group(kTablePanel, kDialog, options, false));
    w.push_back(Text(kTablePanel, {0, 4, 500, 22}, "0x10BA00kTableRuleNoOptionsKey"));
    AddCancelAndOK(w, kDialog, 770, 580);
    return layout;
}

// A row of one static text inside a tree node, inset 4 on each side and 1 at the top and bottom.
// The attribute row has width 230, so its text spans 4 to 226 inside the 240-wide trees.
LayoutDecl TextRow(int32 resourceID, WidgetID root, WidgetID text, PMReal width) {
    return {.resourceID = resourceID,
            .widgets = {{.id = root, .kind = kTreeNodeWidgetBoss, .frame = {0, 0, width, 20}},
                        {.id = text, .kind = kStaticTextWidgetBoss, .parent = root, .frame = {4, 1, width - 4, 19}}}};
}

// The dialog that edits only a rule's attribute lists: the two lists with the buttons between them.
LayoutDecl EditAttributesDialogLayout() {
    // A dialog of 590 by 290 whose lists run from 10 to 240, with the same column positions as in
    // the edit-rule dialog.
    const WidgetID dialog = W(0x5A2);
    LayoutDecl layout{.resourceID = kEditAttributesDialogLayoutID};
    auto& w = layout.widgets;
    w.push_back({.id = dialog, .kind = kEditAttributesDialogBoss, .frame = {0, 0, 590, 290},
                 .text = "0x10BA00kEditAttributesDlgTitleKey"});
    AddAttributeLists(w, dialog, 10, 240);
    AddCancelAndOK(w, dialog, 580, 252);
    return layout;
}

// A row of a style list: a check box that says whether the rule applies to the style, then its name.
LayoutDecl StyleRow() {
    // A row of 320 with the check box at 2 to 20 and the name at 22 to 316. The row's boss,
    // kPellixRuleStyleNodeBoss, carries the style widget observer given in RuleDialogClasses.
    const WidgetID row = W(0x5A1);
    return {.resourceID = kRuleStyleRowLayoutID,
            .widgets = {{.id = row, .kind = kPellixRuleStyleNodeBoss, .frame = {0, 0, 320, 20}},
                        {.id = kStyleRowCheck, .kind = kCheckBoxWidgetBoss, .parent = row, .frame = {2, 1, 20, 19}},
                        {.id = kStyleRowName, .kind = kStaticTextWidgetBoss, .parent = row, .frame = {22, 1, 316, 19}}}};
}

}  // namespace

// The layouts are built in this order, which fixes the IDs that Text's shared counter gives to
// their labels.
std::vector<LayoutDecl> RuleDialogLayouts() {
    return {EditRuleDialogLayout(), EditAttributesDialogLayout(),
            TextRow(kAttributeRowLayoutID, W(0x5A0), kAttributeRowName, 230), StyleRow()};
}

// The edit-rule dialog carries exactly the interfaces FillEditRuleDialog looks up on its panel.
// One UID list implementation serves under two IIDs, so the two lists are separate. The
// edit-attributes dialog carries only its observer and the list data, which is all
// EditAttributesDlgObserver and MoveChosenAttributes need. Each tree boss pairs a hierarchy
// adapter with a widget manager.
std::vector<ClassDecl> RuleDialogClasses() {
    return {
        {kEditPellixRuleDialogBoss,
         kDialogPanelBoss,
         {{IID_IDIALOGCONTROLLER, kEditPellixRuleDlgControllerImpl},
          {IID_IOBSERVER, kEditPellixRuleDialogObserverImpl},
          {IID_IPMUNKNOWNDATA, kPMUnknownDataImpl},
          {IID_IEDITATTRIBUTESDLGDATA, kEditAttributesDlgDataImpl},
          {IID_IUIDLISTDATA, kUIDListDataImpl},
          {IID_IRULESTYLELISTCOPY, kUIDListDataImpl},
          {IID_IINTDATA, kIntDataImpl},
          {IID_IVESSASTYLE, kVessaStyleImpl}},
         "kEditPellixRuleDialogBoss"},
        {kEditAttributesDialogBoss,
         kDialogPanelBoss,
         {{IID_IOBSERVER, kEditAttributesDlgObserverImpl}, {IID_IEDITATTRIBUTESDLGDATA, kEditAttributesDlgDataImpl}},
         "kEditAttributesDialogBoss"},
        {kPellixRuleAttributesTreeBoss,
         kTreeViewWidgetBoss,
         {{IID_ITREEVIEWHIERARCHYADAPTER, kPellixRuleAttributesTreeViewAdapterImpl},
          {IID_ITREEVIEWWIDGETMGR, kPellixRuleAttributesTreeViewMgrImpl}},
         "kPellixRuleAttributesTreeBoss"},
        {kPellixRuleStylesTreeBoss,
         kTreeViewWidgetBoss,
         {{IID_ITREEVIEWHIERARCHYADAPTER, kPellixRuleStylesTreeViewAdapterImpl},
          {IID_ITREEVIEWWIDGETMGR, kPellixRuleStylesTreeViewMgrImpl}},
         "kPellixRuleStylesTreeBoss"},
        {kPellixRuleStyleNodeBoss,
         kTreeNodeWidgetBoss,
         {{IID_IOBSERVER, kEditPellixRuleStyleWidgetObserverImpl}},
         "kPellixRuleStyleNodeBoss"},
    };
}

// Each entry pairs a key used by the layouts or by the dialogs' messages with its English text.
std::vector<StringTableEntry> RuleDialogStrings() {
    return {
        {"0x10BA00kRuleKindLabelKey", "Find"},
        {"0x10BA00kEditAttributesDlgTitleKey", "Attributes of the Rule"},
        {"0x10BA00kRuleScopeLabelKey", "Where"},
        {"0x10BA00kPellixStyleAlldParaStylesTextKey", "All paragraph styles"},
        {"0x10BA00kPellixStyleSelectedParaStylesNoColonTextKey", "Chosen paragraph styles"},
        {"0x10BA00kOtherStylesLabelKey", "Other styles"},
        {"0x10BA00kRuleStylesLabelKey", "Styles of the rule"},
        {"0x10BA00kAvailableAttributesLabelKey", "Attributes it may adjust"},
        {"0x10BA00kSelectedAttributesLabelKey", "Attributes it adjusts, in order"},
        {"0x10BA00kNewPellixStyleAttributeTextKey", "Attribute"},
        {"0x10BA00kKeepLinesStartKey", "Lines at start"},
        {"0x10BA00kKeepLinesEndKey", "Lines at end"},
        {"0x10BA00kKeepWithNextKey", "Keep with next"},
        {"0x10BA00kKeepLinesTogetherKey", "Keep lines together"},
        {"0x10BA00kKeepLinesCountKey", "Lines"},
        {"0x10BA00kKeepFirstRowsKey", "Keep first rows"},
        {"0x10BA00kKeepLastRowsKey", "Keep last rows"},
        {"0x10BA00kRuntByCharactersKey", "Shorter than (characters)"},
        {"0x10BA00kRuntByLengthKey", "Shorter than (% of the line)"},
        {"0x10BA00kLineCountLabelKey", "Number of lines"},
        {"0x10BA00kMaxHoleLabelKey", "Filled up to a gap of (pt)"},
        {"0x10BA00kIgnoreHolesLabelKey", "Ignore gaps above (pt)"},
        {"0x10BA00kLastColumnLabelKey", "Least number of lines in the last column"},
        {"0x10BA00kKindParagraphsKey", "Paragraphs"},
        {"0x10BA00kKindListsKey", "Numbered lists"},
        {"0x10BA00kKindContentsKey", "Tables of contents"},
        {"0x10BA00kKindIndexesKey", "Indexes"},
        {"0x10BA00kKindTablesKey", "Tables"},
        {"0x10BA00kLevelOptionKey", "Excuse entries of a level"},
        {"0x10BA00kWidowOrphanAnyParaLevelStringKey", "Any level"},
        {"0x10BA00kWidowOrphanSameParaLevelStringKey", "The same level"},
        {"0x10BA00kLevelLinesLabelKey", "Lines"},
        {"0x10BA00kTableRuleNoOptionsKey", "This rule has no options."},
        {"0x10BA00kNoRuleSelectedStringKey", "Choose the kind of rule."},
        {"0x10BA00kPellixSelectParaStylesStringKey", "Choose the paragraph styles the rule applies to."},
        {"0x10BA00kNoAttributesSetErrorStringKey", "Choose at least one attribute the rule may adjust."},
        {"0x10BA00kNoMaxHoleSizeSelected", "Enter the largest gap that counts as filled, above 0."},
        {"0x10BA00kNoIgnoreHoleSizeSelected", "Enter the gap above which holes are ignored, above 0."},
        {"0xBA400kIgnoreSizeLessThanMinHoleSizeErrorKey",
         "Holes can be ignored only above the gap that counts as filled."},
        {"0x10BA00kNoRuntLineLengthSelected", "Enter a part of the line above 0."},
    };
}

}  // namespace corvane::gui

// Widgets and layouts of the edit-style and edit-rule dialogs.
#pragma once

#include "gui/plugin/GuiIDs.h"

// ---- Layouts ---------------------------------------------------------------------------------------------------
constexpr int32 kEditPellixStyleDialogLayoutID = 1120;
constexpr int32 kEditPellixStylePanelRowLayoutID = 1130;
constexpr int32 kEditPellixStylePanelRowStyle = 1140;
constexpr int32 kRuleLimitsPanelLayoutID = 1150;
constexpr int32 kRulesPanelLayoutID = 1160;
constexpr int32 kCopyfitSliderSettingsPanelLayoutID = 1180;
constexpr int32 kPellixRuleRowLayoutID = 1220;
constexpr int32 kPellixRuleRowStyle = 1230;
constexpr int32 kEditPellixRuleDialogLayoutID = 0x50A;
constexpr int32 kEditAttributesDialogLayoutID = 1200;

namespace EditStyleWidgets {
constexpr WidgetID kDialog{kCorvaneGUIPrefix + 0x45};        // the dialog panel
constexpr WidgetID kSwitcher{kCorvaneGUIPrefix + 0x01};      // the panel area: IEditPellixStyleData, the switcher
constexpr WidgetID kCopyfitPanel{kCorvaneGUIPrefix + 0x46};  // the first panel
constexpr WidgetID kRulesPanel{kCorvaneGUIPrefix + 0x47};
constexpr WidgetID kLimitsPanel{kCorvaneGUIPrefix + 0x49};
constexpr WidgetID kPanelRowText{kCorvaneGUIPrefix + 0x48};
constexpr WidgetID kName{kCorvaneGUIPrefix + 0x4B};
constexpr WidgetID kValuesNote{kCorvaneGUIPrefix + 0x65};  // shown beside the panels of values only
constexpr WidgetID kApply{kCorvaneGUIPrefix + 0x186};
}  // namespace EditStyleWidgets

namespace RulesPanelWidgets {
constexpr WidgetID kRuleList{kCorvaneGUIPrefix + 0x60};
constexpr WidgetID kNewRule{kCorvaneGUIPrefix + 0x10};
constexpr WidgetID kEditRule{kCorvaneGUIPrefix + 0x0B};
constexpr WidgetID kDeleteRule{kCorvaneGUIPrefix + 0x09};
constexpr WidgetID kMoveUp{kCorvaneGUIPrefix + 0x187};
constexpr WidgetID kMoveDown{kCorvaneGUIPrefix + 0x188};
// A row: where the rule looks, what it finds, what it adjusts (each after its label).
constexpr WidgetID kRowRoot{kCorvaneGUIPrefix + 0x189};
constexpr WidgetID kScopeLabel{kCorvaneGUIPrefix + 0x168};
constexpr WidgetID kScopeText{kCorvaneGUIPrefix + 0x169};
constexpr WidgetID kFindLabel{kCorvaneGUIPrefix + 0x16A};
constexpr WidgetID kFindText{kCorvaneGUIPrefix + 0x16B};
constexpr WidgetID kFixLabel{kCorvaneGUIPrefix + 0x16C};
constexpr WidgetID kFixText{kCorvaneGUIPrefix + 0x16D};
}  // namespace RulesPanelWidgets

constexpr int32 kAttributeRowLayoutID = 1250;
constexpr int32 kAttributeRowStyle = 1260;
constexpr int32 kRuleStyleRowLayoutID = 1310;
constexpr int32 kRuleStyleRowStyle = 1320;

namespace EditRuleWidgets {
constexpr WidgetID W(uint32 offset) { return WidgetID(kCorvaneGUIPrefix + offset); }
constexpr WidgetID kDialog = W(0x4D);
constexpr WidgetID kInRuleDialog = W(0x50);  // tells the style lists they are in this dialog
constexpr WidgetID kRuleKind = W(0x4F);
constexpr WidgetID kScope = W(0x254);       // all paragraph styles, or the chosen ones
constexpr WidgetID kStyleGroup = W(0x255);  // the two style lists with their buttons
constexpr WidgetID kSummary = W(0x5E);
// The paragraph styles: the rule's (specified) and the others, and the buttons between them.
constexpr WidgetID kSpecifiedStyles = W(0x161);
constexpr WidgetID kOtherStyles = W(0xAD);
constexpr WidgetID kAddStyle = W(0x165);
constexpr WidgetID kRemoveStyle = W(0x166);
constexpr WidgetID kStyleRowName = W(0xAF);
constexpr WidgetID kStyleRowCheck = W(0xAE);  // in a row: the rule applies to the row's style
// The attributes: those the kind may still adjust and those the rule adjusts, the buttons between them.
constexpr WidgetID kAvailable = W(0xA1);
constexpr WidgetID kSelected = W(0xA2);
constexpr WidgetID kAddAttribute = W(0x9F);
constexpr WidgetID kRemoveAttribute = W(0xA0);
constexpr WidgetID kAttributeRowName = W(0x9E);
// The chosen attribute's details.
constexpr WidgetID kDetailHeading = W(0x14A);
constexpr WidgetID kDetailSpare = W(0x15C);  // stays hidden
constexpr WidgetID kKeepLinesGroup = W(0x23F), kKeepLinesFirst = W(0x241), kKeepLinesSecond = W(0x243);
constexpr WidgetID kKeepOptionsGroup = W(0x244), kKeepOptionsFirstFlag = W(0x245), kKeepOptionsSecondFlag = W(0x246),
                   kKeepOptionsCount = W(0x247);
constexpr WidgetID kKeepRowsGroup = W(0x248), kKeepRowsFirstFlag = W(0x24A), kKeepRowsSecondFlag = W(0x24B),
                   kKeepRowsFirstCount = W(0x24C), kKeepRowsSecondCount = W(0x24D);
// The options of the kinds, each on its panel.
constexpr WidgetID kRuntPanel = W(0x16F), kRuntByCharacters = W(0x170), kRuntCharacters = W(0x172),
                   kRuntByLength = W(0x173), kRuntLength = W(0x175);
constexpr WidgetID kLineCountPanel = W(0x5C), kLineCount = W(0x5A);
constexpr WidgetID kHolesPanel = W(0xBE), kMaxDistance = W(0xBD), kIgnoreHoles = W(0xBF);
constexpr WidgetID kLastColumnPanel = W(0xC1), kLastColumnLines = W(0xC3);
constexpr WidgetID kKindsPanel = W(0x21A);
constexpr WidgetID kKindParagraphs = W(0x21B), kKindLists = W(0x21C), kKindContents = W(0x21D), kKindIndexes = W(0x21E),
                   kKindTables = W(0x21F);
constexpr WidgetID kLevelPanel = W(0x24E), kLevelOn = W(0x24F), kLevel = W(0x250), kLevelLines = W(0x252);
constexpr WidgetID kTablePanel = W(0x249);
}  // namespace EditRuleWidgets

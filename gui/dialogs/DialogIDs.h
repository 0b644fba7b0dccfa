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

namespace EditRuleWidgets {
constexpr WidgetID kDialog{kCorvaneGUIPrefix + 0x4D};
constexpr WidgetID kInRuleDialog{kCorvaneGUIPrefix + 0x50};  // tells the style lists they are in this dialog
constexpr WidgetID kRuleKind{kCorvaneGUIPrefix + 0x4F};
}  // namespace EditRuleWidgets

// The fitting panel: the style and scope choices and the style buttons at the top; the copy-fit section (the
// slider with its edit box, then the justification values); the search group (the step buttons, then the
// batch section); the results at the bottom. The two sections fold; the groups below them move with them.
#include "gui/plugin/PanelLayout.h"

#include "gui/actions/ActionResources.h"
#include "gui/dialogs/DialogResources.h"
#include "gui/panel/PanelWiring.h"
#include "gui/plugin/GuiIDs.h"
#include "gui/prefs/PrefsResources.h"

#include "ui/UIIDs.h"

#include <string>

namespace corvane::gui {
namespace {

using namespace VessaWidgets;

// Gives each static text a fresh ID by counting up from the prefix plus 0x300, one ID per call.
// The eleven labels of one PanelLayout call take 0x300 to 0x30A. Because the counter is static, a
// second call of PanelLayout would number its labels from 0x30B onward.
WidgetDecl Label(WidgetID parent, PMRect frame, const char* text) {
    static uint32 next = kCorvaneGUIPrefix + 0x300;  // the labels are never addressed
    return {.id = WidgetID(next++), .kind = kStaticTextWidgetBoss, .parent = parent, .frame = frame, .text = text};
}

// A widget of the panel's wiring table: its frame and text are the layout's, what it is and sends the table's.
WidgetDecl Wired(WidgetID id, WidgetID parent, PMRect frame, const char* text = "") {
    // Expects the wiring table to have a row for every ID passed in, because the row is used
    // without a check.
    const PanelWidget* row = FindPanelWidget(id);
    WidgetDecl decl{.id = id, .kind = row->kind, .parent = parent, .frame = frame, .text = text,
                    .enabled = row->startsEnabled};
    // Only a pressed or true-state message becomes the widget's click message; a row with any
    // other message gives the declaration none.
    if (row->message == kPressedMessage || row->message == kTrueStateMessage) decl.clickMessage = row->message;
    return decl;
}

// Always parents the group to the panel. That is why the batch content, which sits inside the
// search group, is declared by hand instead.
WidgetDecl Group(WidgetID id, PMRect frame) {
    return {.id = id, .kind = kGenericPanelWidgetBoss, .parent = kPanel, .frame = frame};
}

// Frames are left, top, right, bottom, relative to the parent. Each parent is pushed before its
// children; the panel itself is 254 by 471.
LayoutDecl PanelLayout() {
    LayoutDecl layout{.resourceID = kVessaPanelLayoutID};
    auto& w = layout.widgets;
    w.push_back({.id = kPanel, .kind = kVessaPanelWidgetBoss, .frame = {0, 0, 254, 471},
                 .text = "0x10BA00kVessaPanelTitleKey"});
    // Style and scope.
    w.push_back(Label(kPanel, {8, 10, 56, 28}, "0x10BA00kVessaGuiStyleLabelKey"));
    w.push_back(Wired(kStyleDropDown, kPanel, {58, 8, 246, 30}));
    w.push_back(Label(kPanel, {8, 38, 56, 56}, "0x10BA00kVessaGuiScopeLabelKey"));
    // The four items must stay in the order of VessaScopeItems: index 0 is document and index 3 is
    // selection.
    WidgetDecl scope = Wired(kScopeDropDown, kPanel, {58, 36, 246, 58});
    scope.items = {"0x10BA00kVessaGuiDocumentWidgetKey", "0x10BA00kVessaGuiStoryWidgetKey",
                   "0x10BA00kVessaGuiEndOfStoryWidgetKey", "0x10BA00kVessaGuiSelectionWidgetKey"};
    w.push_back(scope);
    w.push_back(Wired(kNewStyle, kPanel, {8, 66, 84, 88}, "0x10BA00kVessaGuiNewStyleKey"));
    w.push_back(Wired(kEditStyle, kPanel, {88, 66, 164, 88}, "0x10BA00kVessaGuiEditStyleKey"));
    w.push_back(Wired(kDeleteStyle, kPanel, {168, 66, 246, 88}, "0x10BA00kVessaGuiDeleteStyleKey"));
    // The copy-fit section: its toggles and title, then the slider and the values.
    w.push_back(Wired(kUpperCollapse, kPanel, {8, 98, 24, 114}, "v"));
    // Both toggles share one frame, so they lie on top of each other.
    w.push_back(Wired(kUpperExpand, kPanel, {8, 98, 24, 114}, ">"));
    w.push_back(Label(kPanel, {28, 97, 246, 115}, "0x10BA00kVessaGuiCopyfitSectionKey"));
    // The slider row runs from 122 to 162 and the values from 162 to 308; these are the parts that
    // fold.
    w.push_back(Group(kUpperContent, {0, 122, 254, 162}));
    WidgetDecl slider = Wired(kSlider, kUpperContent, {8, 10, 186, 30});
    // The slider runs from -5 to 5 steps, and its edit box starts at "0", the middle.
    slider.minimum = -5;
    slider.maximum = 5;
    w.push_back(slider);
    w.push_back(Wired(kSliderEditBox, kUpperContent, {192, 8, 246, 30}, "0"));
    w.push_back(Group(kUpperValues, {0, 162, 254, 308}));
    constexpr const char* kColumns[] = {"0x10BA00kVessaGuiMinimumKey", "0x10BA00kVessaGuiDesiredKey",
                                        "0x10BA00kVessaGuiMaximumKey"};
    constexpr const char* kRows[] = {"0x10BA00kVessaGuiWordSpacingKey", "0x10BA00kVessaGuiLetterSpacingKey",
                                     "0x10BA00kVessaGuiGlyphScalingKey"};
    // Column c starts at x = 94 + 52c, so the columns run 94–144, 146–196 and 198–248, each 50
    // wide with a gap of 2.
    for (int32 c = 0; c < 3; ++c)
        w.push_back(Label(kUpperValues, {PMReal(94 + 52 * c), 2, PMReal(144 + 52 * c), 20}, kColumns[c]));
    for (int32 r = 0; r < 3; ++r) {
        // The rows start at 24, 52 and 80, and each box is 22 tall.
        const PMReal top = 24 + 28 * r;
        w.push_back(Label(kUpperValues, {8, top + 2, 92, top + 20}, kRows[r]));
        // The boxes are numbered row by row: word spacing takes boxes 0–2 (0xCF–0xD1) and glyph
        // scaling boxes 6–8 (0xD5–0xD7).
        for (int32 c = 0; c < 3; ++c)
            w.push_back(Wired(ValueBox(3 * r + c), kUpperValues,
                              {PMReal(94 + 52 * c), top, PMReal(144 + 52 * c), top + 22}, "0"));
    }
    w.push_back(Label(kUpperValues, {8, 112, 92, 130}, "0x10BA00kVessaGuiTrackingKey"));
    // Tracking is box 9, 0xD8, which is why kValueBoxCount is 10. Its row at 110 comes after the
    // last value row, which ends at 102.
    w.push_back(Wired(kTrackingBox, kUpperValues, {94, 110, 144, 132}, "0"));
    // The search group: the step buttons, the batch section's toggles, then the batch buttons.
    w.push_back(Group(kSearchGroup, {0, 312, 254, 427}));
    // The five step buttons are each 46 wide with gaps of 2, running from x 8 to 246.
    w.push_back(Wired(kFindPrevious, kSearchGroup, {8, 2, 54, 22}, "0x10BA00kVessaGuiFindPreviousKey"));
    w.push_back(Wired(kFindNext, kSearchGroup, {56, 2, 102, 22}, "0x10BA00kVessaGuiFindNextKey"));
    w.push_back(Wired(kFixFindPrevious, kSearchGroup, {104, 2, 150, 22}, "0x10BA00kVessaGuiFixPreviousKey"));
    w.push_back(Wired(kFixFindNext, kSearchGroup, {152, 2, 198, 22}, "0x10BA00kVessaGuiFixNextKey"));
    w.push_back(Wired(kFixFound, kSearchGroup, {200, 2, 246, 22}, "0x10BA00kVessaGuiFixFoundKey"));
    w.push_back(Wired(kLowerCollapse, kSearchGroup, {8, 24, 24, 40}, "v"));
    w.push_back(Wired(kLowerExpand, kSearchGroup, {8, 24, 24, 40}, ">"));
    w.push_back(Label(kSearchGroup, {28, 23, 246, 41}, "0x10BA00kVessaGuiBatchSectionKey"));
    w.push_back({.id = kLowerContent, .kind = kGenericPanelWidgetBoss, .parent = kSearchGroup,
                 .frame = {0, 40, 254, 115}});
    // The batch buttons form a two-by-two grid inside the lower content, which covers 40 to 115 of
    // the 115-high search group.
    w.push_back(Wired(kFindAll, kLowerContent, {8, 6, 124, 28}, "0x10BA00kVessaGuiFindAllKey"));
    w.push_back(Wired(kFixAll, kLowerContent, {130, 6, 246, 28}, "0x10BA00kVessaGuiFixAllKey"));
    w.push_back(Wired(kNextOverset, kLowerContent, {8, 34, 124, 56}, "0x10BA00kVessaGuiNextOversetKey"));
    w.push_back(Wired(kRemoveChanges, kLowerContent, {130, 34, 246, 56}, "0x10BA00kVessaGuiRemoveChangesKey"));
    // The results.
    w.push_back(Group(kResultsGroup, {0, 427, 254, 471}));
    // The status circle and the error count start hidden.
    w.push_back({.id = kStatusCircle, .kind = kColorViewWidgetBoss, .parent = kResultsGroup, .frame = {8, 4, 20, 16},
                 .visible = false});
    w.push_back({.id = kErrorCount, .kind = kStaticTextWidgetBoss, .parent = kResultsGroup,
                 .frame = {24, 1, 246, 19}, .visible = false});
    w.push_back({.id = kDescriptionScroller, .kind = kScrollPanelWidgetBoss, .parent = kResultsGroup,
                 .frame = {4, 20, 250, 44}});
    // The description lies inside a scroll panel 24 high, so a long result scrolls instead of
    // growing the panel.
    w.push_back({.id = kDescription, .kind = kStaticTextWidgetBoss, .parent = kDescriptionScroller,
                 .frame = {2, 0, 244, 24}});
    return layout;
}

}  // namespace

// Builds the user-interface resources once, on the first call. The layouts come first: this panel,
// the preferences panel, the load-styles dialog, then the dialogs' layouts. After them come the
// panel entry, which points at layout 1000, and the actions, menus and shortcuts.
const UIResources& GuiUserInterface() {
    static const UIResources ui{
        .layouts = [] {
            // A lambda that runs at once lets the static stay const while the dialogs' layouts are
            // appended to the three built here.
            std::vector<LayoutDecl> layouts{PanelLayout(), PrefsPanelLayout(), LoadStyleDialogLayout()};
            for (LayoutDecl& l : DialogLayouts()) layouts.push_back(std::move(l));
            return layouts;
        }(),
        .panels = {{.panel = kPanel, .layout = kVessaPanelLayoutID, .name = "0x10BA00kVessaPanelTitleKey"}},
        .actions = VessaActions(),
        .menus = VessaMenus(),
        .shortcuts = VessaShortcuts()};
    return ui;
}

}  // namespace corvane::gui

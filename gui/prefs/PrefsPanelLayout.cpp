// The preferences panel: the copy-fit limits with their increments and the highlight colours on the left; what a
// search looks for on the right (overset text, runts with their measure, widows and orphans with where) and the
// shortest whitespace river highlighted.
#include "gui/prefs/PrefsResources.h"

#include "gui/plugin/GuiIDs.h"

#include "notify/ISubject.h"
#include "objmodel/IServiceProvider.h"
#include "ui/UIIDs.h"

namespace corvane::gui {
namespace {

using namespace PrefsWidgets;

// IDs come in call order from a counter that lives as long as the process, so a second build of
// any layout numbers its labels after the first build's.
WidgetDecl Text(PMRect frame, const char* text) {
    // Every label made here is parented to kPanel, so labels of other dialogs need their own IDs.
    static uint32 next = kCorvaneGUIPrefix + 0x600;  // the labels are never addressed
    return {.id = WidgetID(next++), .kind = kStaticTextWidgetBoss, .parent = kPanel, .frame = frame, .text = text};
}

// An edit box on the panel that starts with the text 0.
WidgetDecl Field(WidgetID id, PMRect frame) {
    return {.id = id, .kind = kTextEditBoxWidgetBoss, .parent = kPanel, .frame = frame, .text = "0"};
}

// Serves check boxes, radio buttons and colour lists alike; the kind passed picks which.
WidgetDecl Box(WidgetID id, ClassID kind, PMRect frame, const char* text) {
    return {.id = id, .kind = kind, .parent = kPanel, .frame = frame, .text = text};
}

}  // namespace

// The panel's boss maps four interfaces to implementations; through the observer entry, the
// copy-fit fields and check boxes report their changes to CorvanePrefsDialogObserver.
std::vector<ClassDecl> PrefsClasses() {
    return {{kCorvanePrefsPanelBoss,
             kGenericPanelWidgetBoss,
             {{IID_ISERVICEPROVIDER, kPreferencePanelServiceProviderImpl},
              {IID_IPANELCREATOR, kCorvanePrefsPanelCreatorImpl},
              {IID_IDIALOGCONTROLLER, kCorvanePrefsDialogControllerImpl},
              {IID_IOBSERVER, kCorvanePrefsDialogObserverImpl}},
             "kCorvanePrefsPanelBoss"}};
}

// The frame is 620 by 390. The copy-fit limits and colours sit in a left column from x 8 to 310,
// and the find options in a right column from x 330 to 612.
LayoutDecl PrefsPanelLayout() {
    LayoutDecl layout{.resourceID = kCorvanePrefsPanelLayoutID};
    auto& w = layout.widgets;
    // The panel comes first, and every other widget here names it as parent.
    w.push_back({.id = kPanel, .kind = kCorvanePrefsPanelBoss, .frame = {0, 0, 620, 390},
                 .text = "0x10BA00kCorvanePrefsPanelTitleKey"});
    // The copy-fit limits.
    w.push_back(Text({8, 6, 300, 24}, "0x10BA00kPrefsCopyfitGroupKey"));
    w.push_back(Text({8, 34, 120, 52}, "0x10BA00kPrefsSliderLimitKey"));
    w.push_back(Field(kSliderLimit, {124, 32, 184, 54}));
    // Column headings line up with the minimum, maximum and step columns at x 124, 190 and 256 in
    // the rows below.
    w.push_back(Text({124, 62, 184, 80}, "0x10BA00kVessaGuiMinimumKey"));
    w.push_back(Text({190, 62, 250, 80}, "0x10BA00kVessaGuiMaximumKey"));
    w.push_back(Text({256, 62, 310, 80}, "0x10BA00kPrefsIncrementKey"));
    // The four arrays are parallel and keep the order of kCopyfitElementFields, so row r shows the
    // element the observer pairs with the same fields.
    constexpr const char* kRows[] = {"0x10BA00kPrefsWordSpacingKey", "0x10BA00kPrefsLetterSpacingKey",
                                     "0x10BA00kPrefsGlyphScalingKey", "0x10BA00kVessaGuiTrackingKey"};
    const WidgetID minimum[] = {kWordSpacingMinimum, kLetterSpacingMinimum, kGlyphScalingMinimum, kTrackingMinimum};
    const WidgetID maximum[] = {kWordSpacingMaximum, kLetterSpacingMaximum, kGlyphScalingMaximum, kTrackingMaximum};
    const WidgetID increment[] = {kWordSpacingIncrement, kLetterSpacingIncrement, kGlyphScalingIncrement,
                                  kTrackingIncrement};
    // Rows are 28 apart from 84; the last one, r = 3, runs from 168 to 190, above the colour
    // heading at 206.
    for (int32 r = 0; r < 4; ++r) {
        const PMReal top = 84 + 28 * r;
        w.push_back(Text({8, top + 2, 120, top + 20}, kRows[r]));
        w.push_back(Field(minimum[r], {124, top, 184, top + 22}));
        w.push_back(Field(maximum[r], {190, top, 250, top + 22}));
        // Left without text: the observer writes the ± step into it whenever a limit is taken.
        w.push_back({.id = increment[r], .kind = kStaticTextWidgetBoss, .parent = kPanel,
                     .frame = {256, top + 2, 310, top + 20}});
    }
    // The highlight colours.
    w.push_back(Text({8, 206, 300, 224}, "0x10BA00kPrefsColorsGroupKey"));
    const struct {
        WidgetID id;
        const char* label;
    } colors[] = {{kTightenedColor, "0x10BA00kPrefsTightenedColorKey"},
                  {kLoosenedColor, "0x10BA00kPrefsLoosenedColorKey"},
                  {kRiverColor, "0x10BA00kPrefsRiverColorKey"},
                  {kKeepViolationColor, "0x10BA00kPrefsKeepViolationColorKey"}};
    for (int32 r = 0; r < 4; ++r) {
        // The last colour row, r = 3, spans 316 to 338, inside the 390 height.
        const PMReal top = 232 + 28 * r;
        w.push_back(Text({8, top + 2, 120, top + 20}, colors[r].label));
        w.push_back(Box(colors[r].id, kColorListWidgetBoss, {124, top, 300, top + 22}, ""));
    }
    // What a search looks for.
    w.push_back(Text({330, 6, 612, 24}, "0x10BA00kPrefsFindGroupKey"));
    w.push_back(Box(kOverset, kCheckBoxWidgetBoss, {330, 32, 612, 52}, "0x10BA00kPrefsOversetKey"));
    // Turning this box on or off enables or disables the two runt radio buttons and their two
    // fields.
    w.push_back(Box(kShortLine, kCheckBoxWidgetBoss, {330, 58, 612, 78}, "0x10BA00kPrefsShortLineKey"));
    // While runts are checked, turning one radio on turns the other off; both radios are heard by
    // the observer as tri-state controls.
    w.push_back(Box(kRuntsInCharacters, kRadioButtonWidgetBoss, {350, 84, 460, 104}, "0x10BA00kPrefsFewerThanKey"));
    w.push_back(Field(kRuntCharacters, {464, 82, 514, 104}));
    w.push_back(Text({520, 84, 612, 102}, "0x10BA00kPrefsCharactersKey"));
    w.push_back(Box(kRuntsInPercent, kRadioButtonWidgetBoss, {350, 110, 460, 130}, "0x10BA00kPrefsShorterThanKey"));
    w.push_back(Field(kRuntPercent, {464, 108, 514, 130}));
    // Unlike the labels made by Text, these two have fixed IDs, and "%" is shown as it stands
    // rather than looked up as a key.
    w.push_back({.id = kRuntPercentLabel, .kind = kStaticTextWidgetBoss, .parent = kPanel,
                 .frame = {518, 110, 532, 128}, .text = "%"});
    w.push_back({.id = kRuntPercentCaption, .kind = kStaticTextWidgetBoss, .parent = kPanel,
                 .frame = {534, 110, 612, 128}, .text = "0x10BA00kPrefsOfTheLineKey"});
    // Enables or disables the five placement boxes below.
    w.push_back(Box(kWidowsOrphans, kCheckBoxWidgetBoss, {330, 140, 612, 160}, "0x10BA00kPrefsWidowsOrphansKey"));
    // Indexes come above tables here; the observer enables the same five in its own order, so the
    // order here only places them.
    const struct {
        WidgetID id;
        const char* label;
    } where[] = {{kWidowsOrphansParagraphs, "0x10BA00kPrefsInParagraphsKey"},
                 {kWidowsOrphansNumberedLists, "0x10BA00kPrefsInNumberedListsKey"},
                 {kWidowsOrphansContents, "0x10BA00kPrefsInContentsKey"},
                 {kWidowsOrphansIndexes, "0x10BA00kPrefsInIndexesKey"},
                 {kWidowsOrphansTables, "0x10BA00kPrefsInTablesKey"}};
    for (int32 r = 0; r < 5; ++r) {
        // The fifth box, r = 4, spans 262 to 282, above the river row at 294.
        const PMReal top = 166 + 24 * r;
        w.push_back(Box(where[r].id, kCheckBoxWidgetBoss, {350, top, 612, top + 20}, where[r].label));
    }
    w.push_back(Text({330, 294, 520, 312}, "0x10BA00kPrefsRiverLengthKey"));
    w.push_back(Field(kMinimumRiverLength, {524, 292, 574, 314}));
    return layout;
}

// A 380 by 150 dialog asking what to do when a loaded style's name already exists: two radio
// buttons, then Cancel and OK.
LayoutDecl LoadStyleDialogLayout() {
    using namespace LoadStyleWidgets;
    LayoutDecl layout{.resourceID = kVessaLoadStyleDialogLayoutID};
    auto& w = layout.widgets;
    w.push_back({.id = kDialog, .kind = kVessaLoadStyleDialogBoss, .frame = {0, 0, 380, 150},
                 .text = "0x10BA00kVessaGuiLoadStylesTitleKey"});
    // A fixed ID, since Text would parent the label to kPanel rather than kDialog.
    w.push_back({.id = WidgetID(kCorvaneGUIPrefix + 0x2F3), .kind = kStaticTextWidgetBoss, .parent = kDialog,
                 .frame = {12, 10, 368, 28}, .text = "0x10BA00kLoadStylesQuestionKey"});
    w.push_back({.id = kOverwrite, .kind = kRadioButtonWidgetBoss, .parent = kDialog, .frame = {24, 36, 368, 56},
                 .text = "0x10BA00kLoadStylesOverwriteKey"});
    w.push_back({.id = kKeepBoth, .kind = kRadioButtonWidgetBoss, .parent = kDialog, .frame = {24, 62, 368, 82},
                 .text = "0x10BA00kLoadStylesKeepBothKey"});
    // The standard OK and Cancel IDs, with their captions given as plain text rather than as keys.
    w.push_back({.id = kCancelButtonWidgetID, .kind = kButtonWidgetBoss, .parent = kDialog,
                 .frame = {186, 110, 272, 138}, .text = "Cancel"});
    w.push_back({.id = kOKButtonWidgetID, .kind = kButtonWidgetBoss, .parent = kDialog, .frame = {282, 110, 368, 138},
                 .text = "OK"});
    return layout;
}

// Maps each key to its English string. The slider-limit alert string holds three placeholders, ^1
// to ^3.
std::vector<StringTableEntry> PrefsStrings() {
    return {
        {"0x10BA00kCorvanePrefsPanelTitleKey", "Copy Fitting"},
        {"0x10BA00kPrefsCopyfitGroupKey", "Copy-Fit Slider Limits"},
        {"0x10BA00kPrefsSliderLimitKey", "Slider limit"},
        {"0x10BA00kPrefsIncrementKey", "Step"},
        {"0x10BA00kPrefsWordSpacingKey", "Word spacing"},
        {"0x10BA00kPrefsLetterSpacingKey", "Letter spacing"},
        {"0x10BA00kPrefsGlyphScalingKey", "Glyph scaling"},
        {"0x10BA00kPrefsColorsGroupKey", "Highlight Colours"},
        {"0x10BA00kPrefsTightenedColorKey", "Tightened"},
        {"0x10BA00kPrefsLoosenedColorKey", "Loosened"},
        {"0x10BA00kPrefsRiverColorKey", "Rivers"},
        {"0x10BA00kPrefsKeepViolationColorKey", "Keep violations"},
        {"0x10BA00kPrefsFindGroupKey", "Find"},
        {"0x10BA00kPrefsOversetKey", "Overset text"},
        {"0x10BA00kPrefsShortLineKey", "Runts (short last lines)"},
        {"0x10BA00kPrefsFewerThanKey", "Fewer than"},
        {"0x10BA00kPrefsCharactersKey", "characters"},
        {"0x10BA00kPrefsShorterThanKey", "Shorter than"},
        {"0x10BA00kPrefsOfTheLineKey", "of the line"},
        {"0x10BA00kPrefsWidowsOrphansKey", "Widows and orphans"},
        {"0x10BA00kPrefsInParagraphsKey", "in paragraphs"},
        {"0x10BA00kPrefsInNumberedListsKey", "in numbered lists"},
        {"0x10BA00kPrefsInContentsKey", "in tables of contents"},
        {"0x10BA00kPrefsInIndexesKey", "in indexes"},
        {"0x10BA00kPrefsInTablesKey", "in tables"},
        {"0x10BA00kPrefsRiverLengthKey", "Shortest river (lines)"},
        {"0x10BA00kPrefsSliderLimitAlertKey", "^1: enter a number from ^2 to ^3."},
        {"0x10BA00kPrefsRuntCharactersFieldKey", "Runts fewer than (characters)"},
        {"0x10BA00kPrefsRuntPercentFieldKey", "Runts shorter than (% of the line)"},
        {"0x10BA00kVessaGuiLoadStylesTitleKey", "Load Fitting Styles"},
        {"0x10BA00kVessaGuiLayoutDocumentsKey", "Layout documents"},
        {"0x10BA00kLoadStylesQuestionKey", "When a style of the same name exists:"},
        {"0x10BA00kLoadStylesOverwriteKey", "Replace the existing style"},
        {"0x10BA00kLoadStylesKeepBothKey", "Keep both (the loaded style gets a new name)"},
    };
}

}  // namespace corvane::gui

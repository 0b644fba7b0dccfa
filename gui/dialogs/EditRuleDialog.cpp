// The edit-rule dialog: a rule placeholder edited for the edit-style dialog's working copy. The kind (fixed
// once a rule exists), the paragraph styles it applies to, the attributes it adjusts with their limits, and the
// options of its kind. The lists are written through to the placeholder as they are edited; the options, the
// scope and the kind are written by OK. Nothing here touches the document.
#include "gui/dialogs/DialogIDs.h"
#include "gui/dialogs/DialogWidgets.h"
#include "gui/dialogs/IEditAttributesDlgData.h"
#include "gui/dialogs/RuleDialogFilling.h"
#include "gui/dialogs/TypedValues.h"
#include "gui/helper/VessaGUIHelper.h"
#include "gui/widgets/UIHelper.h"

#include "model/interfaces/IPellixPrivateUtils.h"
#include "model/interfaces/IPellixRuleData.h"
#include "model/interfaces/IVessaStyle.h"

#include "cmd/CommandData.h"
#include "objmodel/ObjectModel.h"
#include "objmodel/Utils.h"
#include "text/IStyles.h"
#include "text/ITOCStyles.h"
#include "text/ITextAttr.h"
#include "ui/CAlert.h"
#include "ui/CDialogController.h"
#include "ui/CObserver.h"
#include "ui/IDropDownList.h"
#include "ui/ITreeView.h"
#include "ui/IWidgetData.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace corvane::gui {
namespace {

using namespace EditRuleWidgets;
using larchmoss::Key;
using Info = IPellixRule::PellixAttributeInfo;

// The scope drop-down's entries are compared by key, because ChosenText returns the chosen entry's
// key. These two constants decide whether a rule covers all paragraph styles or only its listed
// ones.
constexpr const char* kAllStyles = "0x10BA00kPellixStyleAlldParaStylesTextKey";
constexpr const char* kChosenStyles = "0x10BA00kPellixStyleSelectedParaStylesNoColonTextKey";
// Shown in the level drop-down when the rule stores no level, or stores one that cannot be read as
// a string.
constexpr const char* kAnyLevel = "0x10BA00kWidowOrphanAnyParaLevelStringKey";

// ---- What the dialog carries ------------------------------------------------------------------------------------

struct RuleDialogData {
    // Built afresh from the dialog panel each time it is needed, so it reflects what the holder
    // data holds at that moment. After UserCancelled clears it, for example, holder, options and
    // kind all come out nil. Any member may be nil, and each caller checks those it uses.
    InterfacePtr<IPMUnknownData> holderData;
    InterfacePtr<IPellixRule> holder;
    InterfacePtr<IPellixRuleData> options;
    InterfacePtr<IClassIDData> kind;
    InterfacePtr<IEditAttributesDlgData> attributes;
    InterfacePtr<IUIDListData> styles;
    IPanelControlData* panel;

    // When the widget lies outside a dialog, panel is nil and every query below yields nil.
    explicit RuleDialogData(const IPMUnknown* anyWidget)
        : panel(DialogPanelOf(anyWidget) ? DialogPanelOf(anyWidget) : nullptr) {
        holderData = InterfacePtr<IPMUnknownData>(panel, UseDefaultIID());
        holder = InterfacePtr<IPellixRule>(
            holderData ? static_cast<IPellixRule*>(holderData->QueryPMUnknown(IID_IPELLIXRULE)) : nullptr);
        options = InterfacePtr<IPellixRuleData>(holder, UseDefaultIID());
        kind = InterfacePtr<IClassIDData>(holder, UseDefaultIID());
        attributes = InterfacePtr<IEditAttributesDlgData>(panel, UseDefaultIID());
        styles = InterfacePtr<IUIDListData>(panel, UseDefaultIID());
    }
};

// Returns the chosen entry's key, not its translated text, so callers compare it with key
// constants. Returns an empty string when the helper reports a nonzero result.
PMString ChosenText(IPanelControlData* panel, WidgetID dropDown) {
    PMString chosen;
    if (larchmoss::UIHelper().GetSelectedDropDownListString(panel, dropDown, chosen) != 0) return PMString();
    return PMString(chosen.GetKey().c_str());
}

// A widget counts as shown only when it and every ancestor are visible. A field on a hidden option
// panel therefore counts as hidden even though the field itself is visible. A widget missing from
// the panel also counts as hidden.
bool IsShown(IPanelControlData* panel, WidgetID widget) {
    IControlView* view = panel ? panel->FindWidget(widget) : nullptr;
    for (IControlView* v = view; v;) {
        if (!v->IsVisible()) return false;
        InterfacePtr<IWidgetParent> up(v, IID_IWIDGETPARENT);
        InterfacePtr<IControlView> parent(up ? up->GetParent() : nullptr, UseDefaultIID());
        // Stops at a view that has no parent or is its own parent, so the walk ends at the top.
        v = parent.get() == v ? nullptr : parent.get();
    }
    return view != nullptr;
}

// ---- The option panels of the kinds -----------------------------------------------------------------------------

struct OptionPanel {
    WidgetID panel;
    std::vector<const char*> kinds;  // the rule-kind keys that show it
};
// Maps each option panel to the kind keys that show it. A kind listed in no entry shows no panel.
// Kinds are matched by exact key against the string table.
const std::array<OptionPanel, 7>& OptionPanels() {
    static const std::array<OptionPanel, 7> panels{{
        {kRuntPanel, {"0xBA400kFixParagraphWidowsStringKey"}},
        {kLineCountPanel,
         {"0xBA400kFitParagraphsToMinStringKey", "0xBA400kFitParagraphsToMaxStringKey",
          "0xBA400kFitParagraphsToExactStringKey"}},
        {kHolesPanel, {"0xBA400tfpkFillColumnHolesStringKey"}},
        {kLastColumnPanel, {"0xBA400kFixLastColInStoryStringKey"}},
        {kKindsPanel, {"0xBA400kFixParagraphWidowsOrOrphansStringKey"}},
        {kLevelPanel,
         {"0xBA400kFixTocWidowsOrOrphansStringKey", "0xBA400kFixListWidowsOrOrphansStringKey",
          "0xBA400kFixIndexWidowsOrOrphansStringKey"}},
        {kTablePanel, {"0xBA400kFixTableWidowsOrOrphansStringKey"}},
    }};
    return panels;
}

// Sets every panel visible or hidden on each call, so switching kinds also hides the previous
// kind's panel. For example, the "too many lines" kind leaves only kLineCountPanel visible.
void ShowOptionPanels(IPanelControlData* panel, const PMString& kindKey) {
    VessaGUIHelper helper;
    for (const OptionPanel& p : OptionPanels()) {
        const bool shown = std::any_of(p.kinds.begin(), p.kinds.end(),
                                       [&](const char* k) { return kindKey.GetString() == k; });
        helper.SetWidgetVisibility(panel, p.panel, shown ? 1 : 0);
    }
}

// The options the dialog shows and writes: key, field, how it is stored, its default.
enum class OptionType { kReal, kInt32, kBoolean, kLevel };
// One option of the rule's script data. The type decides how it is read into its widget and
// written back. The fallback is shown when the rule stores nothing: a check box is on for a
// nonzero fallback, and a number field shows the fallback itself.
struct OptionField {
    const char* key;
    WidgetID field;
    OptionType type;
    double fallback;
};
// The order here is the order in which options are shown at start and written on OK.
constexpr OptionField kOptionFields[] = {
    {"runts_characters", kRuntCharacters, OptionType::kReal, 6},
    {"runts_line_length", kRuntLength, OptionType::kReal, 15},
    {"line_count", kLineCount, OptionType::kInt32, 4},
    {"min_line_count_in_last_column", kLastColumnLines, OptionType::kInt32, 6},
    {"max_distance_to_bottom", kMaxDistance, OptionType::kReal, 12},
    {"ignore_holes_greater_than", kIgnoreHoles, OptionType::kReal, 48},
    {"widow_orphan_paragraphs", kKindParagraphs, OptionType::kBoolean, 1},
    {"widow_orphan_numbered_ist", kKindLists, OptionType::kBoolean, 1},
    {"widow_orphan_table_of_content", kKindContents, OptionType::kBoolean, 1},
    {"widow_orphan_indexes", kKindIndexes, OptionType::kBoolean, 1},
    {"widow_orphan_tables", kKindTables, OptionType::kBoolean, 1},
    {"widow_orphan_option", kLevelOn, OptionType::kBoolean, 0},
    {"widow_orphan_para_level", kLevel, OptionType::kLevel, 0},
    {"widow_orphan_para_line", kLevelLines, OptionType::kReal, 2},
};
// One stored boolean drives two check boxes. kRuntByCharacters shows it, and kRuntByLength shows
// its opposite.
constexpr const char* kRuntsByCharactersKey = "runts_based_on_characters";

// A stored option as a number: a count written as a whole number is that number; nothing for an option that
// is missing or no number.
std::optional<PMReal> StoredNumber(IPellixRuleData* options, const char* key) {
    // A value stored as int32 comes back exactly. Anything else is tried as a PMReal. Nil options,
    // a missing key or an unreadable value all give nothing. For example, line_count stored as the
    // int32 4 comes back as 4.0.
    ScriptData stored;
    bool found = false;
    if (options) options->GetData(PMString(key), ScriptData(), stored, &found);
    if (!found) return std::nullopt;
    int32 whole = 0;
    PMReal value;
    if (stored.GetType() == ScriptData::s_int32 && stored.GetInt32(&whole) == kSuccess) return PMReal(whole);
    if (stored.GetPMReal(&value) == kSuccess) return value;
    return std::nullopt;
}

// Linear search of kOptionFields. Gives nullptr for any widget not in the table, such as the runt
// check boxes.
const OptionField* OptionOf(WidgetID field) {
    for (const OptionField& o : kOptionFields)
        if (o.field == field) return &o;
    return nullptr;
}

// The number option of `field` as the rule stores it, while the field still shows it: the user left it alone.
std::optional<PMReal> NumberLeftAsGiven(IPanelControlData* panel, IPellixRuleData* options, WidgetID field) {
    // Gives the stored value only while ShowsGiven reports that the field still shows it.
    // WriteFields then leaves the stored value untouched, and Check passes the field without
    // reading it, however the value relates to the field's range.
    const OptionField* o = OptionOf(field);
    const std::optional<PMReal> stored = o ? StoredNumber(options, o->key) : std::nullopt;
    if (stored && ShowsGiven(panel, field, *stored)) return stored;
    return std::nullopt;
}

// Precondition: options must not be nil; InitializeDialogFields checks this before calling.
void ShowOption(IPanelControlData* panel, const OptionField& o, IPellixRuleData* options) {
    larchmoss::UIHelper ui;
    ScriptData read;
    bool found = false;
    options->GetData(PMString(o.key), ScriptData(), read, &found);
    const ScriptData* stored = found ? &read : nullptr;
    switch (o.type) {
    case OptionType::kBoolean: {
        bool16 on = o.fallback != 0;
        // A value that is stored but is not a boolean turns the box off, not to its fallback. For
        // example, widow_orphan_tables stored as a string shows unchecked even though its fallback
        // is 1.
        if (stored && stored->GetBoolean(&on) != kSuccess) on = kFalse;
        (void)ui.SetCheckBoxState(panel, o.field, on ? 1 : 0, kTrue, kFalse);
        break;
    }
    case OptionType::kLevel: {
        PMString level(kAnyLevel);
        if (stored && stored->GetPMString(level) != kSuccess) level = PMString(kAnyLevel);
        (void)ui.SetDropDownText(panel, o.field, level, kTrue, kFalse);
        break;
    }
    // Both number types show through StoredNumber, so an int32 and a real option look alike in the
    // field.
    case OptionType::kReal:
    case OptionType::kInt32:
        (void)ui.SetPMRealValue(panel, o.field, StoredNumber(options, o.key).value_or(PMReal(o.fallback)), kTrue,
                                kFalse);
        break;
    }
}

// ---- The attribute details --------------------------------------------------------------------------------------

struct NumericGroup {
    // The widgets of one measuring unit's detail group. ShowChosenAttribute indexes kNumericGroups
    // by the unit number from 0 to 3, so the order percent, distance, type size, tracking must
    // match those unit numbers.
    WidgetID group, steps, minimum, maximum, increment;
};
constexpr NumericGroup kNumericGroups[] = {
    {W(0x14E), W(0x213), W(0x157), W(0x158), W(0x156)},  // percent
    {W(0x14D), W(0x216), W(0x154), W(0x155), W(0x153)},  // distance
    {W(0x14C), W(0x215), W(0x151), W(0x152), W(0x150)},  // type size
    {W(0x14F), W(0x214), W(0x15A), W(0x15B), W(0x159)},  // tracking
};
// Indexed by unit minus 4 for units 4 to 6.
constexpr WidgetID kKeepGroups[] = {kKeepLinesGroup, kKeepOptionsGroup, kKeepRowsGroup};

// The size of one step between minimum and maximum. For example, minimum 90, maximum 110 and 4
// steps give 5. Zero steps give 0 instead of a division.
PMReal IncrementOf(const Info& a) { return a.steps.Get() == 0 ? PMReal(0) : (a.maximum - a.minimum) / a.steps; }

// Increment fields are not matched, because they are written, not typed.
const NumericGroup* NumericGroupOf(WidgetID field) {
    for (const NumericGroup& g : kNumericGroups)
        if (field == g.steps || field == g.minimum || field == g.maximum) return &g;
    return nullptr;
}

// Writes all four fields; the increment is derived from the other three.
void ShowNumericDetail(IPanelControlData* panel, const NumericGroup& g, const Info& a) {
    larchmoss::UIHelper ui;
    (void)ui.SetPMRealValue(panel, g.steps, a.steps, kTrue, kFalse);
    (void)ui.SetPMRealValue(panel, g.minimum, a.minimum, kTrue, kFalse);
    (void)ui.SetPMRealValue(panel, g.maximum, a.maximum, kTrue, kFalse);
    (void)ui.SetPMRealValue(panel, g.increment, IncrementOf(a), kTrue, kFalse);
}

// The steps, minimum or maximum committed in `field` into the entry `a` of the attribute `name`; false when the
// field does not take it: the field shows the entry's value again and the alert says why.
bool TakeNumericDetail(IPanelControlData* panel, const NumericGroup& g, WidgetID field, const PMString& name, Info& a) {
    // Steps are read against StepsRange and refused with the steps alert. Minimum and maximum are
    // read against a default FieldRange and refused with the general range alert.
    const bool steps = field == g.steps;
    // A reference into the entry, so storing the value changes a directly. The caller then stores
    // the whole list.
    PMReal& stored = steps ? a.steps : field == g.minimum ? a.minimum : a.maximum;
    const FieldRange range = steps ? StepsRange() : FieldRange{};
    const std::optional<PMReal> value = ReadFieldValue(panel, field, range);
    if (!value) {
        (void)larchmoss::UIHelper().SetPMRealValue(panel, field, stored, kTrue, kFalse);
        RefuseFieldValue(FieldName(name, steps                ? kStepsPart
                                         : field == g.minimum ? kMinimumPart
                                                              : kMaximumPart),
                         range, steps ? "0x10BA00kStepsAlertStringKey" : "0x10BA00kFieldRangeAlertStringKey");
        return false;
    }
    stored = *value;
    return true;
}

// The counts of the keep records, each with the text attribute that takes it, whose limits it keeps to.
struct KeepCount {
    // Names the int32 member of the entry that this field holds, and the keep text attribute whose
    // limits bound it.
    WidgetID field;
    int32 Info::*member;
    ClassID attribute;
    const char* label;
};
// Both row counts share the keep-rows attribute, so they are held to the same limits.
constexpr KeepCount kKeepCounts[] = {
    {kKeepLinesFirst, &Info::keepLinesStart, kTextAttrKeepFirstLinesBoss, "0x10BA00kKeepLinesStartKey"},
    {kKeepLinesSecond, &Info::keepLinesEnd, kTextAttrKeepLastLinesBoss, "0x10BA00kKeepLinesEndKey"},
    {kKeepOptionsCount, &Info::keepOptionsValue, kTextAttrKeepWithNextBoss, "0x10BA00kKeepLinesCountKey"},
    {kKeepRowsFirstCount, &Info::keepRowsFirstValue, kTextAttrKeepRowsTogetherBoss, "0x10BA00kKeepFirstRowsKey"},
    {kKeepRowsSecondCount, &Info::keepRowsSecondValue, kTextAttrKeepRowsTogetherBoss, "0x10BA00kKeepLastRowsKey"},
};

// Gives nullptr for the keep check boxes and for any non-keep widget.
const KeepCount* KeepCountOf(WidgetID field) {
    for (const KeepCount& c : kKeepCounts)
        if (field == c.field) return &c;
    return nullptr;
}

// The counts the text's keep attribute takes; any count a field holds when the attribute tells none.
FieldRange KeepCountRange(ClassID attribute) {
    // Creates a temporary attribute object only to ask its limits. It tries the int16 form first,
    // then the row int32 form. If neither tells limits, it falls back to 0 through
    // kLargestFieldValue. The InterfacePtrs release the objects when they go out of scope.
    int16 lowest = 0, highest = 0;
    InterfacePtr<ITextAttrInt16> lines(static_cast<ITextAttrInt16*>(CreateObject(attribute, IID_ITEXTATTRINT16)));
    if (lines && lines->GetLimits(&lowest, &highest)) return {double(lowest), double(highest), true};
    int32 fewest = 0, most = 0;
    InterfacePtr<ITextAttrRowInt32> rows(
        static_cast<ITextAttrRowInt32*>(CreateObject(attribute, IID_ITEXTATTRROWINT32)));
    if (rows && rows->GetLimits(&fewest, &most)) return {double(fewest), double(most), true};
    return {0, kLargestFieldValue, true};
}

// The count committed in its field into the entry `a`; false when the keep attribute does not take it (a
// fraction included): the field shows the entry's count again and the alert says why.
bool TakeKeepCount(IPanelControlData* panel, const KeepCount& c, Info& a) {
    // On refusal, the field is set back to the entry's count before the alert, so the user sees
    // what is still stored.
    const FieldRange range = KeepCountRange(c.attribute);
    const std::optional<PMReal> count = ReadFieldValue(panel, c.field, range);
    if (!count) {
        (void)larchmoss::UIHelper().SetPMRealValue(panel, c.field, a.*c.member, kTrue, kFalse);
        RefuseFieldValue(FieldName(c.label), range);
        return false;
    }
    // The cast truncates toward zero.
    a.*c.member = static_cast<int32>(count->Get());
    return true;
}

// Hides every numeric and keep group and the spare, then resets the heading to the bare attribute
// label. Callers hide first and then show one group, so at most one detail group is visible.
void HideDetails(IPanelControlData* panel) {
    VessaGUIHelper helper;
    for (const NumericGroup& g : kNumericGroups) helper.SetWidgetVisibility(panel, g.group, 0);
    for (WidgetID g : kKeepGroups) helper.SetWidgetVisibility(panel, g, 0);
    helper.SetWidgetVisibility(panel, kDetailSpare, 0);
    (void)larchmoss::UIHelper().SetTextWidget(panel, kDetailHeading, Key("0x10BA00kNewPellixStyleAttributeTextKey"),
                                              kTrue, kFalse);
}

// Returns -1 when nothing is selected or the tree is missing. The row is used as an index into the
// selected attribute list, so the tree's rows and that list must stay in the same order.
int32 FirstSelectedRow(IPanelControlData* panel, WidgetID tree) {
    const std::vector<int32> rows = larchmoss::UIHelper().GetSelectedItemsOfRoot(panel ? panel->FindWidget(tree) : nullptr);
    return rows.empty() ? -1 : rows.front();
}

// Makes the tree ask its adapter again. It is called after each change to the data a tree reads,
// so the tree shows the new rows.
void RebuildTree(IPanelControlData* panel, WidgetID tree) {
    InterfacePtr<ITreeViewMgr> manager(panel ? panel->FindWidget(tree) : nullptr, UseDefaultIID());
    if (manager) manager->ChangeRoot(kFalse);
}

// ---- The rule's paragraph styles -------------------------------------------------------------------------------

// A group of styles, the root group included.
bool IsStyleGroup(const IStyleGroupHierarchy* node) {
    return node && (node->GetHierarchyType() == IStyleGroupHierarchy::kGroupNode ||
                    node->GetHierarchyType() == IStyleGroupHierarchy::kRootGroup);
}

// The styles a rule's list stands for: a list whose one entry is a style group stands for the styles in the
// group (as the rules read it); any other list for its entries.
UIDList CoveredStyles(const UIDList& listed) {
    if (listed.Length() != 1) return listed;
    InterfacePtr<IStyleGroupHierarchy> entry(listed.GetDataBase(), listed[0], UseDefaultIID());
    if (!IsStyleGroup(entry.get())) return listed;
    UIDList styles(listed.GetDataBase());
    entry->GetDescendants(&styles, IID_ISTYLEINFO);
    return styles;
}

// A list whose one entry is a style group, spelt out so that single styles can be taken from it: each child
// with everything below it, the root style ("[No paragraph style]") left out. Any other list as it is.
UIDList ExpandedStyles(const UIDList& listed) {
    if (listed.Length() != 1) return listed;
    IDataBase* db = listed.GetDataBase();
    InterfacePtr<IStyleGroupHierarchy> group(db, listed[0], UseDefaultIID());
    if (!IsStyleGroup(group.get())) return listed;
    InterfacePtr<IStyleGroupManager> manager(StyleUtils::QueryStyleManager(db, IStyleInfo::kParagraphStyle));
    const UID rootStyle = manager ? manager->GetRootStyleUID() : kInvalidUID;
    UIDList expanded(db);
    for (int32 i = 0; i < group->GetChildCount(); ++i) {
        const UID child = group->GetChildUID(i);
        InterfacePtr<IStyleGroupHierarchy> node(db, child, UseDefaultIID());
        if (child == rootStyle || !node) continue;
        node->GetDescendants(&expanded, kInvalidInterfaceID, kTrue);
    }
    return expanded;
}

// `listed` with `styles` added (each once) or taken out (every occurrence): the rule's list is a set.
UIDList WithStyles(const UIDList& listed, const std::vector<UID>& styles, bool adding) {
    const UIDList current = ExpandedStyles(listed);
    UIDList changed(current.GetDataBase());
    for (UID uid : current.GetUIDs())
        if (!changed.Contains(uid) && (adding || std::find(styles.begin(), styles.end(), uid) == styles.end()))
            (void)changed.Append(uid);
    if (adding)
        for (UID uid : styles)
            if (!changed.Contains(uid)) (void)changed.Append(uid);
    return changed;
}

// The dialog's list and the placeholder's become `styles`, and both style lists show them.
void StoreRuleStyles(const RuleDialogData& d, const UIDList& styles) {
    if (!d.styles || !d.holder) return;
    d.styles->Set(styles);
    d.holder->SetStyles(styles);
    RebuildTree(d.panel, kSpecifiedStyles);
    RebuildTree(d.panel, kOtherStyles);
}

// ---- Controller ---------------------------------------------------------------------------------------------------

class EditPellixRuleDlgController final : public CDialogController {
public:
    explicit EditPellixRuleDlgController(IPMUnknown* boss) : CDialogController(boss) {}

    // StartBare runs first so that a placeholder exists before it is read. If anything is missing,
    // or the dialog has no scope widget, the fields stay as the layout made them.
    void InitializeDialogFields(IActiveContext* context) override {
        CDialogController::InitializeDialogFields(context);
        StartBare();
        RuleDialogData d(this);
        IPanelControlData* panel = GetPanelControlData();
        if (!d.holder || !d.options || !d.kind || !panel || !panel->FindWidget(kScope)) return;
        larchmoss::UIHelper ui;
        VessaGUIHelper helper;
        // A placeholder that already has a kind is an existing rule. Its kind is shown and then
        // disabled, but only when the helper returns 0 for setting it; otherwise the kind stays
        // changeable.
        if (d.kind->GetClassID() != kInvalidClass) {
            if (ui.SetDropDownText(panel, kRuleKind, helper.GetRuleStringFromType(d.kind->GetClassID()), kTrue,
                                   kFalse) == 0)
                (void)ui.SetWidgetEnabling(panel, kRuleKind, 0);
            const bool all = d.holder->IsAllParaSelected() != 0;
            (void)ui.SetDropDownText(panel, kScope, PMString(all ? kAllStyles : kChosenStyles), kTrue, kFalse);
            (void)ui.SetWidgetEnabling(panel, kStyleGroup, all ? 0 : 1);
            (void)ui.SetWidgetEnabling(panel, kScope, 1);
        } else {
            // For a new rule, the first entry of the kind list becomes the kind. If that entry
            // names no kind, initialization stops here, before any option is shown.
            InterfacePtr<IStringListControlData> kinds(panel->FindWidget(kRuleKind), UseDefaultIID());
            const PMString first = kinds && kinds->Length() > 0 ? PMString(kinds->GetString(0).GetKey().c_str()) : PMString();
            if (helper.GetRuleTypeFromString(first) == kInvalidClass) return;
            (void)ui.SetDropDownText(panel, kRuleKind, first, kTrue, kFalse);
            (void)ui.SetWidgetEnabling(panel, kRuleKind, 1);
            // A new rule starts covering all paragraph styles, with the style lists disabled.
            d.holder->SetAllParaSelected(1);
            (void)ui.SetDropDownText(panel, kScope, PMString(kAllStyles), kTrue, kFalse);
            (void)ui.SetWidgetEnabling(panel, kScope, 1);
            (void)ui.SetWidgetEnabling(panel, kStyleGroup, 0);
        }
        // Runts default to counting characters when the rule stores nothing or stores something
        // unreadable. The two boxes are always set opposite.
        bool16 byCharacters = kTrue;
        ScriptData stored;
        bool found = false;
        d.options->GetData(PMString(kRuntsByCharactersKey), ScriptData(), stored, &found);
        if (found && stored.GetBoolean(&byCharacters) != kSuccess) byCharacters = kTrue;
        (void)ui.SetCheckBoxState(panel, kRuntByCharacters, byCharacters ? 1 : 0, kTrue, kFalse);
        (void)ui.SetCheckBoxState(panel, kRuntByLength, byCharacters ? 0 : 1, kTrue, kFalse);
        // Every option is shown, including those on hidden panels, so switching the kind later
        // shows the rule's values or their fallbacks.
        for (const OptionField& o : kOptionFields) ShowOption(panel, o, d.options.get());
    }

    // Returns the widget to focus on at the first failure, or kInvalidWidgetID when all checks
    // pass. Order: kind, chosen styles, attributes, each shown option, the two hole sizes, and
    // finally the duplicate-rule check.
    WidgetID ValidateDialogFields(IActiveContext* context) override {
        (void)CDialogController::ValidateDialogFields(context);
        IPanelControlData* panel = GetPanelControlData();
        const PMString kindKey = ChosenText(panel, kRuleKind);
        if (kindKey.IsEmpty()) {
            CAlert::ErrorAlert(Key("0x10BA00kNoRuleSelectedStringKey"));
            return kStyleGroup;
        }
        RuleDialogData d(this);
        if (!d.holder) return kInvalidWidgetID;
        // "Chosen styles" with an empty style list is refused with a warning and focus on the
        // rule's style list.
        if (ChosenText(panel, kScope).GetString() == kChosenStyles && d.holder->GetStyles().IsEmpty()) {
            CAlert::WarningAlert(Key("0x10BA00kPellixSelectParaStylesStringKey"));
            return kSpecifiedStyles;
        }
        // Kinds that repair by stepping attributes need at least one.
        const ClassID kind = VessaGUIHelper().GetRuleTypeFromString(kindKey);
        // These two kinds pass with no attributes chosen; every other kind needs at least one.
        const bool reportsOnly = kind == kPellixRuleBalanceColumnsBoss || kind == kPellixRuleFixListWidowsOrphansBoss;
        if (!reportsOnly && d.attributes &&
            d.attributes->GetAttributeList(IEditAttributesDlgData::kSelectedAttributes).empty()) {
            CAlert::ErrorAlert(Key("0x10BA00kNoAttributesSetErrorStringKey"));
            return kSummary;
        }
        // The defaults apply when the hole fields are hidden: 0 against 1 passes the comparison
        // below.
        PMReal distance = 0, ignore = 1;
        if (WidgetID w = CheckCount(kRuntCharacters, "0x10BA00kRuntByCharactersKey"); w.IsValid()) return w;
        if (WidgetID w = CheckPositive(kRuntLength, "0x10BA00kNoRuntLineLengthSelected"); w.IsValid()) return w;
        if (WidgetID w = CheckCount(kLineCount, "0x10BA00kLineCountLabelKey"); w.IsValid()) return w;
        if (WidgetID w = CheckPositive(kMaxDistance, "0x10BA00kNoMaxHoleSizeSelected", &distance); w.IsValid())
            return w;
        if (WidgetID w = CheckPositive(kIgnoreHoles, "0x10BA00kNoIgnoreHoleSizeSelected", &ignore); w.IsValid())
            return w;
        // The maximum distance must stay below the ignore size by more than the tolerance. For
        // example, 12 against 48 passes, but 48 against 48 is refused.
        if (distance.Get() >= ignore.Get() - PMReal::kTolerance) {
            CAlert::ErrorAlert(Key("0xBA400kIgnoreSizeLessThanMinHoleSizeErrorKey"));
            return kMaxDistance;
        }
        if (WidgetID w = CheckCount(kLastColumnLines, "0x10BA00kLastColumnLabelKey"); w.IsValid()) return w;
        if (WidgetID w = CheckCount(kLevelLines, "0x10BA00kLevelLinesLabelKey"); w.IsValid()) return w;
        // Runs last because it writes the fields into a trial rule, which needs valid field
        // values.
        return RefuseEqualRule(d, kind);
    }

    // Writes only the scope, the options and the kind. The attribute and style lists already
    // reached the placeholder as they were edited.
    void ApplyDialogFields(IActiveContext* context, const WidgetID& widgetID) override {
        CDialogController::ApplyDialogFields(context, widgetID);
        RuleDialogData d(this);
        IPanelControlData* panel = GetPanelControlData();
        if (d.holder && d.options && d.kind && panel && panel->FindWidget(kScope)) WriteFields(panel, d.holder.get());
    }

    // Clears the placeholder from the holder data, so after Cancel the panel holds no rule.
    void UserCancelled() override {
        if (InterfacePtr<IPMUnknownData> holder(GetPanelControlData(), UseDefaultIID()); holder)
            holder->SetPMUnknown(nullptr);
    }

private:
    // Opened by the host itself rather than by the rules panel (a snapshot of the dialog): it edits what nobody
    // takes, the rule the host names by its integer data (from 1) among the current style's rules, else a new
    // rule of its own (the integer data then reads -1, as for any new rule).
    void StartBare() {
        // Does nothing when the holder already holds a rule, or when any needed interface is
        // missing.
        InterfacePtr<IPMUnknownData> holderData(GetPanelControlData(), UseDefaultIID());
        InterfacePtr<IEditAttributesDlgData> attributes(GetPanelControlData(), UseDefaultIID());
        InterfacePtr<IVessaStyle> style(GetPanelControlData(), UseDefaultIID());
        InterfacePtr<IIntData> item(GetPanelControlData(), UseDefaultIID());
        Utils<IPellixPrivateUtils> utils;
        if (!holderData || holderData->GetPMUnknown() || !attributes || !style || !utils) return;
        // A positive integer datum names a rule from 1, so it is passed to FillEditRuleDialog as
        // an index from 0.
        if (item && item->Get() > 0) {
            InterfacePtr<IVessaStyle> current(VessaGUIHelper().QueryCurrentPellixStyle());
            if (FillEditRuleDialog(DialogOf(GetPanelControlData()).get(), current.get(), item->Get() - 1) == kSuccess)
                return;
            item->Set(-1);  // no such rule: a new one, and the opener learns that the dialog does not show it
        }
        // A new placeholder of its own. The attributes offered for
        // kPellixRuleFixParagraphWidowsBoss are taken, and the first is moved to the chosen list,
        // so the rule starts with one attribute to adjust.
        InterfacePtr<IPellixRule> rule(CreateObject2<IPellixRule>(kPellixRuleDataHolderBoss));
        if (!rule) return;
        holderData->SetPMUnknown(rule.get());
        auto offered = utils->GetPossibleAttributes(kPellixRuleFixParagraphWidowsBoss, style.get());
        std::vector<Info> chosen;
        if (!offered.empty()) {
            chosen.push_back(offered.front());
            offered.erase(offered.begin());
        }
        attributes->SetAttributeList(offered, IEditAttributesDlgData::kAvailableAttributes);
        attributes->SetAttributeList(chosen, IEditAttributesDlgData::kSelectedAttributes);
        rule->SetAttributesToAdjust(IPellixRule::AttributeList(chosen));
        // An empty style list in the paragraph-styles database, set on both the placeholder and
        // the dialog, so the two stay equal.
        const UIDList none(ParagraphStylesDataBase());
        rule->SetStyles(none);
        if (InterfacePtr<IUIDListData> styles(GetPanelControlData(), UseDefaultIID()); styles) styles->Set(none);
    }

    // The scope, the options of the shown panels and the kind, into `rule` (the placeholder or a trial copy).
    static void WriteFields(IPanelControlData* panel, IPellixRule* rule) {
        InterfacePtr<IPellixRuleData> options(rule, UseDefaultIID());
        InterfacePtr<IClassIDData> kind(rule, UseDefaultIID());
        if (!options || !kind) return;
        // "All styles" sets the flag. "Chosen styles" clears it only when the rule lists styles;
        // with an empty list the flag stays as it was.
        if (ChosenText(panel, kScope).GetString() == kAllStyles) rule->SetAllParaSelected(1);
        else if (!rule->GetStyles().IsEmpty()) rule->SetAllParaSelected(0);
        larchmoss::UIHelper ui;
        if (IsShown(panel, kRuntByCharacters)) {
            int16 state = 0;
            (void)ui.GetCheckBoxState(panel, kRuntByCharacters, state);
            options->SetData(PMString(kRuntsByCharactersKey), ScriptData::FromBoolean(state == 1));
        }
        for (const OptionField& o : kOptionFields) {
            if (!IsShown(panel, o.field)) continue;
            PMReal value;
            int16 state = 0;
            switch (o.type) {
            case OptionType::kBoolean:
                (void)ui.GetCheckBoxState(panel, o.field, state);
                options->SetData(PMString(o.key), ScriptData::FromBoolean(state == 1));
                break;
            case OptionType::kLevel:
                options->SetData(PMString(o.key), ScriptData::FromString(ChosenText(panel, o.field)));
                break;
            case OptionType::kInt32:
                // Skipping keeps the stored value as it is, including its stored type.
                if (NumberLeftAsGiven(panel, options.get(), o.field)) break;  // kept as the rule holds it
                (void)ui.GetPMRealValue(panel, o.field, value);
                // std::trunc drops the fraction toward zero: 4.9 becomes 4, and -1.5 becomes -1.
                options->SetData(PMString(o.key), ScriptData::FromInt32(static_cast<int32>(std::trunc(value.Get()))));
                break;
            case OptionType::kReal:
                if (NumberLeftAsGiven(panel, options.get(), o.field)) break;
                (void)ui.GetPMRealValue(panel, o.field, value);
                options->SetData(PMString(o.key), ScriptData::FromReal(value));
                break;
            }
        }
        const ClassID chosen = VessaGUIHelper().GetRuleTypeFromString(ChosenText(panel, kRuleKind));
        // An unknown kind key leaves the rule's kind unchanged.
        if (chosen != kInvalidClass) kind->Set(chosen);
    }

    // A shown number field must hold a number above 0; a missing or hidden one passes, and so does one that
    // shows the option as the rule holds it. `value` receives what the field holds (also when refused).
    WidgetID CheckPositive(WidgetID field, const char* message, PMReal* value = nullptr) {
        return Check(field, {0, kLargestFieldValue, false, true}, value,
                     [message](const FieldRange&) { CAlert::ErrorAlert(Key(message)); });
    }
    // A shown count of characters or lines must be a whole number of at least 1: the rule counts whole ones.
    // Refused with the field's name (`label`) and the range it takes.
    WidgetID CheckCount(WidgetID field, const char* label) {
        return Check(field, WholeRange(1), nullptr,
                     [label](const FieldRange& range) { RefuseFieldValue(FieldName(label), range); });
    }
    template <class Refuse>
    WidgetID Check(WidgetID field, const FieldRange& range, PMReal* value, Refuse refuse) {
        IPanelControlData* panel = GetPanelControlData();
        if (!IsShown(panel, field)) return kInvalidWidgetID;
        RuleDialogData d(this);
        const std::optional<PMReal> given = NumberLeftAsGiven(panel, d.options.get(), field);
        const std::optional<PMReal> typed = given ? given : ReadNumber(panel, field);
        if (typed && value) *value = *typed;
        if (given || ReadFieldValue(panel, field, range)) return kInvalidWidgetID;
        refuse(range);
        return field;
    }

    // The rule as OK would leave it must not equal another rule of the style: the model keeps rules unique.
    WidgetID RefuseEqualRule(const RuleDialogData& d, ClassID kind) {
        InterfacePtr<IVessaStyle> style(GetPanelControlData(), UseDefaultIID());
        InterfacePtr<IIntData> edited(GetPanelControlData(), UseDefaultIID());
        Utils<IPellixPrivateUtils> utils;
        if (!style || !utils || kind == kInvalidClass) return kInvalidWidgetID;
        const auto& adjusted = d.holder->GetAttributesToAdjust();
        InterfacePtr<IPellixRule> trial(utils->CreatePellixRuleDataHolder(
            kind, d.holder->GetPellixStyle(), std::vector<Info>(adjusted.begin(), adjusted.end()),
            d.holder->GetStyles(), d.holder->IsAllParaSelected(), d.holder.get()));
        if (!trial) return kInvalidWidgetID;
        WriteFields(GetPanelControlData(), trial.get());
        for (int32 i = 0; i < style->GetPellixRuleCount(); ++i) {
            if (edited && edited->Get() == i) continue;
            InterfacePtr<IPellixRule> other(style->QueryNthPellixRule(i));
            if (other && trial->IsEqual(other.get())) {
                CAlert::ErrorAlert(Key("0xBA400kRuleAlreadyExistsErrorKey"));
                return kRuleKind;
            }
        }
        return kInvalidWidgetID;
    }
};

// ---- Observer -----------------------------------------------------------------------------------------------------

class EditPellixRuleDlgObserver final : public CDialogObserver {
public:
    explicit EditPellixRuleDlgObserver(IPMUnknown* boss) : CDialogObserver(boss) {}

    // Stops after attaching if any widget could not be attached. Otherwise it shows the kind's
    // panels and the details of the first chosen attribute. fKindShown is cleared, so the first
    // kind change after opening is not skipped as a repeat, even if the same kind is chosen again.
    void AutoAttach() override {
        CDialogObserver::AutoAttach();
        bool all = true;
        // The call comes before the && so that every widget is attached even after a failure.
        for (const auto& [widget, protocol] : Watched()) all = AttachToWidget(widget, protocol) && all;
        if (!all) return;
        IPanelControlData* panel = GetPanelControlData();
        ShowOptionPanels(panel, ChosenText(panel, kRuleKind));
        fKindShown = PMString();
        ResetDetails();
        ShowChosenAttribute();
    }
    void AutoDetach() override {
        CDialogObserver::AutoDetach();
        for (const auto& [widget, protocol] : Watched()) (void)DetachFromWidget(widget, protocol);
    }

    // Changes that arrive while the dialog is not open are ignored. Buttons move styles or
    // attributes. The two drop-downs change scope or kind. A change in the chosen-attribute tree
    // shows that attribute. Text and check box changes go on to DetailTyped.
    void Update(const ClassID& theChange, ISubject* theSubject, const PMIID& protocol, void* changedBy) override {
        CDialogObserver::Update(theChange, theSubject, protocol, changedBy);
        IDialog* dialog = GetDialog();
        if (!dialog || !dialog->IsOpen()) return;
        const WidgetID widget = WidgetIDOf(theSubject);
        if (protocol == IID_IBUTTONSTATE && (theChange == kTrueStateMessage || theChange == kPressedMessage)) {
            if (widget == kAddStyle || widget == kRemoveStyle) MoveStyle(widget);
            else if (widget == kAddAttribute || widget == kRemoveAttribute) MoveAttributes(widget);
        } else if (protocol == IID_ISTRINGLISTCONTROLDATA && theChange == kPopupChangeStateMessage) {
            if (widget == kScope) ScopeChanged();
            else if (widget == kRuleKind) KindChanged();
        } else if (protocol == IID_ITREEVIEWCONTROLLER && widget == kSelected) {
            ShowChosenAttribute();
        }
        // Sent for any watched text widget. DetailTyped itself ignores widgets outside the detail
        // fields.
        if (protocol == IID_ITEXTCONTROLDATA && theChange == kTextChangedMessage) DetailTyped(widget);
        if (protocol == IID_ITRISTATECONTROLDATA) {
            if (IsKeepField(widget)) DetailTyped(widget);
            // The two runt measures exclude each other.
            larchmoss::UIHelper ui;
            // Checking one runt box unchecks the other. Unchecking a box leaves the other as it
            // is.
            if (widget == kRuntByCharacters && theChange == kTrueStateMessage)
                (void)ui.SetCheckBoxState(GetPanelControlData(), kRuntByLength, 0, kTrue, kFalse);
            if (widget == kRuntByLength && theChange == kTrueStateMessage)
                (void)ui.SetCheckBoxState(GetPanelControlData(), kRuntByCharacters, 0, kTrue, kFalse);
        }
    }

private:
    // Built once. Every widget that Update reacts to must be listed here, with its protocol, to be
    // attached in AutoAttach and detached in AutoDetach.
    static const std::vector<std::pair<WidgetID, PMIID>>& Watched() {
        static const std::vector<std::pair<WidgetID, PMIID>> watched = [] {
            std::vector<std::pair<WidgetID, PMIID>> w{
                {kRuleKind, IID_ISTRINGLISTCONTROLDATA}, {kScope, IID_ISTRINGLISTCONTROLDATA},
                {kAddAttribute, IID_IBUTTONSTATE},       {kRemoveAttribute, IID_IBUTTONSTATE},
                {kAddStyle, IID_IBUTTONSTATE},           {kRemoveStyle, IID_IBUTTONSTATE},
                {kSelected, IID_ITREEVIEWCONTROLLER}};
            for (const NumericGroup& g : kNumericGroups)
                for (WidgetID f : {g.steps, g.minimum, g.maximum}) w.push_back({f, IID_ITEXTCONTROLDATA});
            for (WidgetID f : {kKeepLinesFirst, kKeepLinesSecond, kKeepOptionsCount, kKeepRowsFirstCount,
                               kKeepRowsSecondCount})
                w.push_back({f, IID_ITEXTCONTROLDATA});
            for (WidgetID f : {kKeepOptionsFirstFlag, kKeepOptionsSecondFlag, kKeepRowsFirstFlag, kKeepRowsSecondFlag,
                               kRuntByCharacters, kRuntByLength})
                w.push_back({f, IID_ITRISTATECONTROLDATA});
            return w;
        }();
        return watched;
    }
    static bool IsKeepField(WidgetID w) {
        return w == kKeepOptionsFirstFlag || w == kKeepOptionsSecondFlag || w == kKeepRowsFirstFlag ||
               w == kKeepRowsSecondFlag;
    }

    // A new kind offers its own attributes and none chosen; the style lists show the styles it works on.
    void KindChanged() {
        IPanelControlData* panel = GetPanelControlData();
        const PMString kindKey = ChosenText(panel, kRuleKind);
        if (kindKey.IsEmpty() || kindKey == fKindShown) return;
        fKindShown = kindKey;
        ShowOptionPanels(panel, kindKey);
        const ClassID kind = VessaGUIHelper().GetRuleTypeFromString(kindKey);
        // Rebuilt before the attribute checks below, so the style lists follow the kind even when
        // attributes cannot be offered.
        for (WidgetID tree : {kSpecifiedStyles, kOtherStyles}) RebuildTree(panel, tree);
        RuleDialogData d(this);
        InterfacePtr<IVessaStyle> style(panel, UseDefaultIID());
        Utils<IPellixPrivateUtils> utils;
        if (!d.attributes || !style || !utils) return;
        d.attributes->SetAttributeList(utils->GetPossibleAttributes(kind, style.get()),
                                       IEditAttributesDlgData::kAvailableAttributes);
        d.attributes->SetAttributeList({}, IEditAttributesDlgData::kSelectedAttributes);
        if (d.holder) d.holder->SetAttributesToAdjust({});
        RebuildTree(panel, kAvailable);
        RebuildTree(panel, kSelected);
        HideDetails(panel);
    }

    // Only enables or disables the style lists. The placeholder's scope is written by WriteFields
    // on OK.
    void ScopeChanged() {
        IPanelControlData* panel = GetPanelControlData();
        const PMString scope = ChosenText(panel, kScope);
        larchmoss::UIHelper ui;
        if (scope.GetString() == kAllStyles) (void)ui.SetWidgetEnabling(panel, kStyleGroup, 0);
        else if (scope.GetString() == kChosenStyles) (void)ui.SetWidgetEnabling(panel, kStyleGroup, 1);
    }

    // ---- Attributes ----

    void ResetDetails() {
        IPanelControlData* panel = GetPanelControlData();
        HideDetails(panel);
        larchmoss::UIHelper ui;
        for (const NumericGroup& g : kNumericGroups)
            for (WidgetID f : {g.minimum, g.maximum, g.increment}) (void)ui.SetPMRealValue(panel, f, 0, kTrue, kFalse);
        for (WidgetID f : {kKeepLinesFirst, kKeepLinesSecond, kKeepOptionsCount, kKeepRowsFirstCount, kKeepRowsSecondCount})
            (void)ui.SetPMRealValue(panel, f, 2, kTrue, kFalse);
        for (WidgetID f : {kKeepOptionsFirstFlag, kKeepOptionsSecondFlag, kKeepRowsFirstFlag, kKeepRowsSecondFlag})
            (void)ui.SetCheckBoxState(panel, f, 0, kTrue, kFalse);
        for (WidgetID tree : {kSelected, kAvailable}) {
            IControlView* view = panel ? panel->FindWidget(tree) : nullptr;
            InterfacePtr<ITreeViewController> controller(view, UseDefaultIID());
            InterfacePtr<ITreeViewHierarchyAdapter> adapter(view, UseDefaultIID());
            if (!controller || !adapter) continue;
            RebuildTree(panel, tree);
            controller->DeselectAll(kTrue, kFalse);
            if (tree == kSelected && adapter->GetNumChildren(adapter->GetRootNode()) > 0)
                controller->Select(adapter->GetNthChild(adapter->GetRootNode(), 0), kTrue, kFalse);
        }
    }

    // With no row selected, or a row beyond the list, it returns before hiding, so the old details
    // stay. The unit number picks the group: units 0 to 3 pick a numeric group (2 is type size),
    // units 4 to 6 a keep group (5 is the options group). Any other unit shows only the heading.
    void ShowChosenAttribute() {
        IPanelControlData* panel = GetPanelControlData();
        RuleDialogData d(this);
        Utils<IPellixPrivateUtils> utils;
        const int32 row = FirstSelectedRow(panel, kSelected);
        if (row < 0 || !d.attributes || !utils) return;
        const std::vector<Info> selected = d.attributes->GetAttributeList(IEditAttributesDlgData::kSelectedAttributes);
        if (row >= static_cast<int32>(selected.size())) return;
        const Info& a = selected[static_cast<size_t>(row)];
        HideDetails(panel);
        // The heading reads "<label>: <name>", both already translated, and is then marked not
        // translatable so it is shown as is.
        PMString heading("0x10BA00kNewPellixStyleAttributeTextKey", PMString::kTranslateDuringCall);
        heading.Append(": ");
        PMString name = utils->GetAttributeName(static_cast<IPellixRule::PellixAttribute>(a.kind));
        name.Translate();
        heading.Append(name);
        heading.SetTranslatable(kFalse);
        larchmoss::UIHelper ui;
        VessaGUIHelper helper;
        (void)ui.SetTextWidget(panel, kDetailHeading, heading, kTrue, kFalse);
        const int32 unit = utils->GetAttributeMeasuringUnit(static_cast<IPellixRule::PellixAttribute>(a.kind));
        if (unit >= 0 && unit <= 3) {
            const NumericGroup& g = kNumericGroups[unit];
            helper.SetWidgetVisibility(panel, g.group, 1);
            ShowNumericDetail(panel, g, a);
        } else if (unit >= 4 && unit <= 6) {
            helper.SetWidgetVisibility(panel, kKeepGroups[unit - 4], 1);
            ShowKeepValues(panel, a);
        }
    }

    // Writes every keep field, whichever keep group is visible.
    static void ShowKeepValues(IPanelControlData* panel, const Info& a) {
        larchmoss::UIHelper ui;
        (void)ui.SetPMRealValue(panel, kKeepLinesFirst, a.keepLinesStart, kTrue, kFalse);
        (void)ui.SetPMRealValue(panel, kKeepLinesSecond, a.keepLinesEnd, kTrue, kFalse);
        (void)ui.SetPMRealValue(panel, kKeepOptionsCount, a.keepOptionsValue, kTrue, kFalse);
        (void)ui.SetCheckBoxState(panel, kKeepOptionsFirstFlag, a.keepOptionsFirst ? 1 : 0, kTrue, kFalse);
        (void)ui.SetCheckBoxState(panel, kKeepOptionsSecondFlag, a.keepOptionsSecond ? 1 : 0, kTrue, kFalse);
        (void)ui.SetCheckBoxState(panel, kKeepRowsFirstFlag, a.keepRowsFirst ? 1 : 0, kTrue, kFalse);
        (void)ui.SetPMRealValue(panel, kKeepRowsFirstCount, a.keepRowsFirstValue, kTrue, kFalse);
        (void)ui.SetCheckBoxState(panel, kKeepRowsSecondFlag, a.keepRowsSecond ? 1 : 0, kTrue, kFalse);
        (void)ui.SetPMRealValue(panel, kKeepRowsSecondCount, a.keepRowsSecondValue, kTrue, kFalse);
    }

    // A committed detail goes into the chosen entry at once, and the placeholder follows the selected list. A
    // value the field does not take (steps below 1, which would divide by zero; a count its keep attribute does
    // not take) is refused with the field and its range, and the details show the entry again.
    void DetailTyped(WidgetID widget) {
        IPanelControlData* panel = GetPanelControlData();
        RuleDialogData d(this);
        Utils<IPellixPrivateUtils> utils;
        if (!d.attributes || !utils) return;
        std::vector<Info> selected = d.attributes->GetAttributeList(IEditAttributesDlgData::kSelectedAttributes);
        const int32 row = FirstSelectedRow(panel, kSelected);
        Info* a = row >= 0 && row < static_cast<int32>(selected.size()) ? &selected[static_cast<size_t>(row)] : nullptr;
        const PMString name =
            a ? utils->GetAttributeName(static_cast<IPellixRule::PellixAttribute>(a->kind)) : PMString();
        const NumericGroup* group = NumericGroupOf(widget);
        const KeepCount* count = KeepCountOf(widget);
        // Other text widgets leave both the list and the placeholder untouched.
        if (!group && !count && !IsKeepField(widget)) return;
        if (a && group && !TakeNumericDetail(panel, *group, widget, name, *a)) return;
        if (a && count && !TakeKeepCount(panel, *count, *a)) return;
        // A change to any one flag reads all four, so the entry matches every box.
        if (a && IsKeepField(widget)) {
            const auto flag = [panel](WidgetID field) {
                int16 state = 0;
                (void)larchmoss::UIHelper().GetCheckBoxState(panel, field, state);
                return state == 1 ? kTrue : kFalse;
            };
            a->keepOptionsFirst = flag(kKeepOptionsFirstFlag);
            a->keepOptionsSecond = flag(kKeepOptionsSecondFlag);
            a->keepRowsFirst = flag(kKeepRowsFirstFlag);
            a->keepRowsSecond = flag(kKeepRowsSecondFlag);
        }
        if (a) {
            d.attributes->SetAttributeList(selected, IEditAttributesDlgData::kSelectedAttributes);
            // After a keep change, all keep values are shown again, so a truncated count appears
            // as stored.
            if (group)
                (void)larchmoss::UIHelper().SetPMRealValue(panel, group->increment, IncrementOf(*a), kTrue, kFalse);
            else
                ShowKeepValues(panel, *a);
        }
        if (d.holder) d.holder->SetAttributesToAdjust(IPellixRule::AttributeList(selected));
    }

    // The placeholder takes the selected list only when the move succeeded. Removing hides the
    // details, because the entry they showed may have left the list.
    void MoveAttributes(WidgetID button) {
        IPanelControlData* panel = GetPanelControlData();
        RuleDialogData d(this);
        if (!MoveChosenAttributes(panel, button)) return;
        const std::vector<Info> selected = d.attributes->GetAttributeList(IEditAttributesDlgData::kSelectedAttributes);
        if (d.holder) d.holder->SetAttributesToAdjust(IPellixRule::AttributeList(selected));
        if (button == kRemoveAttribute) HideDetails(panel);
    }

    // ---- Paragraph styles ----

    // Moves the first style chosen in one list to the other; the rule's list and the dialog's stay equal.
    void MoveStyle(WidgetID button) {
        IPanelControlData* panel = GetPanelControlData();
        RuleDialogData d(this);
        const bool adding = button == kAddStyle;
        IControlView* source = panel ? panel->FindWidget(adding ? kOtherStyles : kSpecifiedStyles) : nullptr;
        InterfacePtr<ITreeViewController> controller(source, UseDefaultIID());
        if (!controller || !d.styles || !d.holder || !d.styles->GetRef()) return;
        NodeIDList chosen;
        controller->GetSelectedItems(chosen);
        const UIDNodeID* node = chosen.empty() ? nullptr : NodeCast<UIDNodeID>(chosen[0]);
        if (!node) return;
        StoreRuleStyles(d, WithStyles(*d.styles->GetRef(), {node->GetUID()}, adding));
    }

    // The last kind key that KindChanged acted on. Repeated popup messages for the same kind then
    // do not clear the chosen attributes again.
    PMString fKindShown;
};

// ---- The style lists ----------------------------------------------------------------------------------------------

// The styles the dialog's rule kind works on, split into those of the rule (0x10BB61) and the others (0x10BAAD).
UIDList StylesOfTree(const IPMUnknown* tree) {
    InterfacePtr<IControlView> view(tree, UseDefaultIID());
    IPanelControlData* panel = DialogPanelOf(tree);
    InterfacePtr<IUIDListData> chosen(panel, UseDefaultIID());
    Utils<IPellixPrivateUtils> utils;
    UIDList shown;
    if (!view || !panel || !chosen || !chosen->GetRef() || !utils || !panel->FindWidget(kInRuleDialog)) return shown;
    const ClassID kind = VessaGUIHelper().GetRuleTypeFromString(ChosenText(panel, kRuleKind));
    UIDList all;
    if (kind == kInvalidClass || utils->GetPossibleStyles(kind, all) != kSuccess) return shown;
    shown.SetDataBase(all.GetDataBase());
    const bool specified = view->GetWidgetID() == kSpecifiedStyles;
    if (!specified && view->GetWidgetID() != kOtherStyles) return shown;
    const UIDList covered = CoveredStyles(*chosen->GetRef());
    for (UID uid : all.GetUIDs())
        if (covered.Contains(uid) == specified) (void)shown.Append(uid);
    return shown;
}

// A flat list under one root. Each call recomputes the styles, so after a rebuild the rows follow
// the current kind and the rule's list.
class PellixRuleStylesTreeViewAdapter final : public CPMUnknown<ITreeViewHierarchyAdapter> {
public:
    explicit PellixRuleStylesTreeViewAdapter(IPMUnknown* boss) : CPMUnknown<ITreeViewHierarchyAdapter>(boss) {}
    NodeID GetRootNode() const override { return UIDNodeID::Create(UID(UIDNodeID::kRootUID)); }
    NodeID GetParentNode(const NodeID&) const override { return NodeID(); }
    int32 GetNumChildren(const NodeID& node) const override {
        return node == GetRootNode() ? StylesOfTree(this).Length() : 0;
    }
    NodeID GetNthChild(const NodeID& node, const int32& nth) const override {
        const UIDList styles = StylesOfTree(this);
        // A child index outside the list, or any parent other than the root, gives an empty
        // NodeID.
        return node == GetRootNode() && nth >= 0 && nth < styles.Length() ? UIDNodeID::Create(styles[nth]) : NodeID();
    }
    int32 GetChildIndex(const NodeID& parent, const NodeID& node) const override {
        const UIDNodeID* n = NodeCast<UIDNodeID>(node);
        return parent == GetRootNode() && n ? StylesOfTree(this).Location(n->GetUID()) : -1;
    }
    NodeID GetGenericNodeID() const override { return UIDNodeID::Create(UID(UIDNodeID::kGenericUID)); }
    bool16 ShouldAddNthChild(const NodeID&, const int32&) const override { return kTrue; }
};

// A style's name, with the groups it lies in ("Quote (Body:Inset)"); a style at the root reads its name alone, and a
// contents style its own name. The check box says whether the style is the rule's.
class PellixRuleStylesTreeViewMgr final : public CTreeViewWidgetMgr {
public:
    // Rows have no indent, since the list is flat.
    explicit PellixRuleStylesTreeViewMgr(IPMUnknown* boss) : CTreeViewWidgetMgr(boss) {}
    bool16 RegisterStyles() override {
        RegisterStyleWidget(kRuleStyleRowStyle, kRuleStyleRowLayoutID, kCorvaneGUIPluginID);
        return kTrue;
    }
    PMReal GetIndentForNode(const NodeID&) const override { return 0; }
    // A node not in the current styles gets an empty name. For contents rules, the contents
    // style's own name is shown. For any other rule, the name gets the groups the style lies in,
    // outermost first.
    bool16 ApplyDataToWidget(const NodeID& node, IPanelControlData* row, int32) const override {
        const UIDNodeID* n = NodeCast<UIDNodeID>(node);
        const UIDList styles = StylesOfTree(this);
        PMString name;
        const ClassID kind = VessaGUIHelper().GetRuleTypeFromString(ChosenText(DialogPanelOf(this), kRuleKind));
        if (n && styles.Contains(n->GetUID()) && kind == kPellixRuleFixTocWidowsOrphansBoss) {
            // Contents styles stand in no group: their own name.
            InterfacePtr<ITOCStyleInfo> contents(styles.GetDataBase(), n->GetUID(), UseDefaultIID());
            if (contents) name = contents->GetName();
        } else if (n && styles.Contains(n->GetUID())) {
            InterfacePtr<IStyleGroupHierarchy> style(styles.GetDataBase(), n->GetUID(), UseDefaultIID());
            if (style) {
                name = style->GetName();
                PMString path;
                // The walk goes outward, and each outer group is put in front of the path. For
                // example, Quote inside Inset inside Body gives "Body:Inset". The walk stops at
                // the root, at an invalid parent, or at a group it cannot read.
                for (UID parent = style->GetParentUID(); parent != kInvalidUID && parent != style->GetRootUID();) {
                    InterfacePtr<IStyleGroupHierarchy> group(styles.GetDataBase(), parent, UseDefaultIID());
                    if (!group) break;
                    PMString outer = group->GetName();
                    if (!path.IsEmpty()) {
                        outer.Append(":");
                        outer.Append(path);
                    }
                    path = outer;
                    parent = group->GetParentUID();
                }
                if (!path.IsEmpty()) {
                    name.Append(" (");
                    name.Append(path);
                    name.Append(")");
                }
            }
        }
        // Marked not translatable so that style names are not looked up as keys.
        name.SetTranslatable(kFalse);
        SetNodeName(row, name, kStyleRowName);
        InterfacePtr<IControlView> tree(this, UseDefaultIID());
        InterfacePtr<ITriStateControlData> check(row ? row->FindWidget(kStyleRowCheck) : nullptr, UseDefaultIID());
        // The check box shows the tree's side: on in the specified list, off in the other.
        if (check && tree) {
            if (tree->GetWidgetID() == kSpecifiedStyles) check->Select(kTrue, kFalse);
            else check->Deselect(kTrue, kFalse);
        }
        return kTrue;
    }
};

// The check box of a row: checking it puts the row's style (every style of a group) into the rule's list,
// unchecking takes it out. The list stays a set, so checking twice adds once.
class EditPellixRuleStyleWidgetObserver final : public CObserver {
public:
    // Reacts only to this row's check box turning on or off.
    explicit EditPellixRuleStyleWidgetObserver(IPMUnknown* boss) : CObserver(boss) {}
    void AutoAttach() override { (void)AttachToWidget(kStyleRowCheck, IID_ITRISTATECONTROLDATA); }
    void AutoDetach() override { (void)DetachFromWidget(kStyleRowCheck, IID_ITRISTATECONTROLDATA); }

    void Update(const ClassID& theChange, ISubject* theSubject, const PMIID& protocol, void*) override {
        if (protocol != IID_ITRISTATECONTROLDATA || WidgetIDOf(theSubject) != kStyleRowCheck) return;
        if (theChange != kTrueStateMessage && theChange != kFalseStateMessage) return;
        InterfacePtr<ITreeNodeIDData> nodeData(this, UseDefaultIID());
        const UIDNodeID* node = nodeData ? NodeCast<UIDNodeID>(nodeData->Get()) : nullptr;
        RuleDialogData d(this);
        if (!node || !d.styles || !d.styles->GetRef() || !d.holder) return;
        const UIDList& listed = *d.styles->GetRef();
        std::vector<UID> styles{node->GetUID()};
        InterfacePtr<IStyleGroupHierarchy> entry(listed.GetDataBase(), node->GetUID(), UseDefaultIID());
        // A group stands for its descendants that have IID_ISTYLEINFO, so they are added or
        // removed together.
        if (IsStyleGroup(entry.get())) {
            UIDList inGroup(listed.GetDataBase());
            entry->GetDescendants(&inGroup, IID_ISTYLEINFO);
            styles.assign(inGroup.GetUIDs().begin(), inGroup.GetUIDs().end());
        }
        const UIDList changed = WithStyles(listed, styles, theChange == kTrueStateMessage);
        // An unchanged list is not stored, so the trees are not rebuilt. Checking a style already
        // in the list therefore changes nothing.
        if (changed == listed) return;
        StoreRuleStyles(d, changed);
    }
};

}  // namespace
}  // namespace corvane::gui

using namespace corvane::gui;
// Binds each implementation class to the ID under which the classes' interface lists name it.
CREATE_PMINTERFACE(EditPellixRuleDlgController, kEditPellixRuleDlgControllerImpl);
CREATE_PMINTERFACE(EditPellixRuleDlgObserver, kEditPellixRuleDialogObserverImpl);
CREATE_PMINTERFACE(PellixRuleStylesTreeViewAdapter, kPellixRuleStylesTreeViewAdapterImpl);
CREATE_PMINTERFACE(PellixRuleStylesTreeViewMgr, kPellixRuleStylesTreeViewMgrImpl);
CREATE_PMINTERFACE(EditPellixRuleStyleWidgetObserver, kEditPellixRuleStyleWidgetObserverImpl);

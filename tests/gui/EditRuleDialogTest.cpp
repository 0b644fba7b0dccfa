// The edit-rule dialog, opened from the rules panel of the edit-style dialog: what a new rule starts with, what
// an edited rule shows, the checks of OK in their order, what OK writes, the kind change, the attribute lists
// and their details, and the refusal of a rule equal to another.
#include "DialogTestSupport.h"

#include "gui/dialogs/IEditAttributesDlgData.h"
#include "gui/dialogs/IntNodeID.h"

#include "cmd/CommandData.h"
#include "text/IStyles.h"
#include "ui/HostRequests.h"
#include "ui/UserInput.h"

#include <map>
#include "ui/IDropDownList.h"

namespace corvane::test {
namespace {

using Mode = IEditPellixStyleData::DialogMode;
using Info = IPellixRule::PellixAttributeInfo;
namespace RW = RulesPanelWidgets;
namespace EW = EditRuleWidgets;

// The fixture for the edit-rule dialog and its attribute lists, with helpers that read the
// dialog's widgets by their IDs and the rule placeholder it edits.
class EditRuleDialogTest : public DialogTest {
public:
    // Every test starts with the kOneRunt document; a test that needs other styles loads its own
    // document in its body.
    EditRuleDialogTest() { Load(kOneRunt); }

    // Opens the edit-style dialog on "[Default]", lets `prepare` change its working copy, shows the rules panel
    // and opens the edit-rule dialog (on the rule of row `row`, or a new one), whose steps `steps` run.
    void InRuleDialog(int32 row, const std::function<void(IVessaStyle*)>& prepare,
                      const std::function<void(IDialog*)>& steps, const std::function<void()>& after = {}) {
        // Everything runs inside the edit-style dialog, on its working copy. The Cancel at the end
        // discards all changes, so the document's "[Default]" stays the same from one test to the
        // next.
        OpenStyleDialog(Mode::kEditStyle, StyleNamed("[Default]"), [&](IDialog*) {
            if (prepare) prepare(Working().get());
            // Row 1 of the dialog's selectable list brings up the rules panel, whose New and Edit
            // buttons open the rule dialog.
            ASSERT_TRUE(fRobot.SelectRow(kSelectableDialogListWidgetID, IntListNodeID::Create(1)));
            // The rule dialog's steps are queued before the click that opens it, because the click
            // runs that dialog while it is open.
            fRobot.ExpectDialog(steps);
            // A negative row asks for a new rule; any other row selects that rule in the list and
            // edits it.
            if (row < 0) {
                fRobot.Click(RW::kNewRule);
            } else {
                ASSERT_TRUE(fRobot.SelectRow(RW::kRuleList, IntNodeID::Create(row)));
                fRobot.Click(RW::kEditRule);
            }
            // `after` runs once the rule dialog has closed but while the style dialog is still
            // open, so it can read what OK wrote into Working().
            if (after) after();
            fRobot.Cancel();
        });
    }
    // A rule of `kind` added to the working copy with the options `options` and the attributes `attributes`.
    static void AddRule(IVessaStyle* working, ClassID kind, const std::vector<std::pair<const char*, ScriptData>>& options,
                        const std::vector<Info>& attributes) {
        // The placeholder gets no owner, the given attributes, an empty style list and 1, the flag
        // that makes the rule apply to all paragraphs.
        InterfacePtr<IPellixRule> rule(Utils<IPellixPrivateUtils>()->CreatePellixRuleDataHolder(
            kind, UIDRef(), attributes, UIDList(), 1, nullptr));
        InterfacePtr<IPellixRuleData> data(rule, UseDefaultIID());
        // Each option is written under its rule-data key, as the dialog reads it when it opens.
        for (const auto& [key, value] : options) data->SetData(PMString(key), value);
        ASSERT_EQ(working->AddPellixRule(rule.get()), kSuccess);
    }
    static void ClearRules(IVessaStyle* working) {
        // This always removes the first rule, because the indices shift. If a removal fails, the
        // ASSERT returns from the function, so the loop cannot spin forever.
        while (working->GetPellixRuleCount() > 0) {
            InterfacePtr<IPellixRule> first(working->QueryNthPellixRule(0));
            ASSERT_EQ(working->RemovePellixRule(first.get()), kSuccess);
        }
    }
    // A plain builder, so that tests can state an attribute in one expression.
    static Info Attribute(int32 kind, double steps, double minimum, double maximum) {
        Info a;
        a.kind = kind;
        a.steps = steps;
        a.minimum = minimum;
        a.maximum = maximum;
        return a;
    }
    std::string Chosen(WidgetID dropDown) const {
        InterfacePtr<IDropDownListController> c(fRobot.Find(dropDown), UseDefaultIID());
        InterfacePtr<IStringListControlData> items(fRobot.Find(dropDown), UseDefaultIID());
        return c && items && c->GetSelected() >= 0 ? items->GetString(c->GetSelected()).GetKey() : "<none>";
    }
    bool Checked(WidgetID box) const {
        InterfacePtr<ITriStateControlData> state(fRobot.Find(box), UseDefaultIID());
        return state && state->GetState() == ITriStateControlData::kSelected;
    }
    // -999 marks a missing field, a value that none of the tests expect.
    double Value(WidgetID field) const {
        InterfacePtr<ITextValue> value(fRobot.Find(field), UseDefaultIID());
        return value ? value->GetTextAsValue().Get() : -999;
    }
    bool Shown(WidgetID w) const {
        IControlView* v = fRobot.Find(w);
        return v && v->IsVisible();
    }
    bool Enabled(WidgetID w) const {
        IControlView* v = fRobot.Find(w);
        return v && v->IsEnabled();
    }
    // The rows of a style list: the name each shows, with the style it stands for.
    std::map<std::string, UID> Rows(WidgetID tree) const {
        std::map<std::string, UID> rows;
        IControlView* view = fRobot.Find(tree);
        InterfacePtr<ITreeViewHierarchyAdapter> adapter(view, UseDefaultIID());
        InterfacePtr<ITreeViewMgr> manager(view, UseDefaultIID());
        if (!adapter || !manager) return rows;
        const NodeID root = adapter->GetRootNode();
        for (int32 i = 0; i < adapter->GetNumChildren(root); ++i) {
            const NodeID node = adapter->GetNthChild(root, i);
            InterfacePtr<IPanelControlData> row(manager->GetWidgetFromNode(node), UseDefaultIID());
            InterfacePtr<ITextControlData> name(row ? row->FindWidget(EW::kStyleRowName) : nullptr, UseDefaultIID());
            const UIDNodeID* n = NodeCast<UIDNodeID>(node);
            rows[name ? name->GetString().GetString() : "<no row>"] = n ? n->GetUID() : kInvalidUID;
        }
        return rows;
    }
    // A modal dialog of the plug-in made as the host makes one it opens by itself, not yet open.
    static InterfacePtr<IDialog> MakeDialog(int32 layout) {
        InterfacePtr<IDialogMgr> manager(GetExecutionContextSession(), UseDefaultIID());
        RsrcSpec spec;
        spec.plugin = kCorvaneGUIPluginID;
        spec.resourceID = layout;
        return InterfacePtr<IDialog>(manager->CreateNewDialog(spec, IDialog::kModal));
    }
    // The placeholder the open edit-rule dialog edits.
    InterfacePtr<IPellixRule> Holder() const {
        // The dialog panel holds the placeholder through IPMUnknownData; when that data is
        // missing, the result is a null pointer.
        InterfacePtr<IPMUnknownData> data(fRobot.TopDialog()->GetDialogPanel(), UseDefaultIID());
        return InterfacePtr<IPellixRule>(data ? static_cast<IPellixRule*>(data->QueryPMUnknown(IID_IPELLIXRULE)) : nullptr);
    }
    InterfacePtr<IEditAttributesDlgData> Lists() const {
        return InterfacePtr<IEditAttributesDlgData>(fRobot.TopDialog()->GetDialogPanel(), UseDefaultIID());
    }
    static std::vector<int32> KindsOf(const std::vector<Info>& list) {
        std::vector<int32> kinds;
        for (const Info& a : list) kinds.push_back(a.kind);
        return kinds;
    }
    // The stored option, as its type and value.
    static std::string Stored(IPellixRule* rule, const char* key) {
        InterfacePtr<IPellixRuleData> data(rule, UseDefaultIID());
        ScriptData value;
        bool found = false;
        data->GetData(PMString(key), ScriptData(), value, &found);
        if (!found) return "absent";
        PMReal real;
        PMString text;
        bool16 flag = kFalse;
        std::ostringstream os;
        os << value.GetType() << ":";
        // The boolean type is checked first, so a stored flag prints as true or false rather than
        // as whatever a numeric read would give.
        if (value.GetType() == ScriptData::s_boolean && value.GetBoolean(&flag) == kSuccess) os << (flag ? "true" : "false");
        else if (value.GetPMReal(&real) == kSuccess) os << real.Get();
        else if (value.GetPMString(text) == kSuccess) os << text.GetString();
        return os.str();
    }
};

TEST_F(EditRuleDialogTest, ANewRuleStartsWithTheFirstKindAllStylesAndTheDefaultOfEveryOption) {
    // Row -1 and no preparation: the rule dialog opens on a new rule of the unchanged "[Default]".
    InRuleDialog(-1, nullptr, [&](IDialog* dialog) {
        PMString title = dialog->GetTitle();
        title.Translate();
        EXPECT_EQ(title.GetString(), "New Rule");
        // The dialog's kind, scope and level drop-downs are compared by their string keys.
        EXPECT_EQ(Chosen(EW::kRuleKind), "0xBA400kFixParagraphWidowsStringKey");
        EXPECT_TRUE(Enabled(EW::kRuleKind));
        EXPECT_EQ(Chosen(EW::kScope), "0x10BA00kPellixStyleAlldParaStylesTextKey");
        EXPECT_FALSE(Enabled(EW::kStyleGroup));
        EXPECT_TRUE(Shown(EW::kRuntPanel));
        // Only the runt panel belongs to the first kind; every other option panel stays hidden.
        for (WidgetID hidden : {EW::kLineCountPanel, EW::kHolesPanel, EW::kLastColumnPanel, EW::kKindsPanel,
                                EW::kLevelPanel, EW::kTablePanel})
            EXPECT_FALSE(Shown(hidden)) << hidden;
        // The defaults of the fifteen options.
        EXPECT_TRUE(Checked(EW::kRuntByCharacters));
        EXPECT_FALSE(Checked(EW::kRuntByLength));
        EXPECT_EQ(Value(EW::kRuntCharacters), 6);
        EXPECT_EQ(Value(EW::kRuntLength), 15);
        EXPECT_EQ(Value(EW::kLineCount), 4);
        EXPECT_EQ(Value(EW::kLastColumnLines), 6);
        EXPECT_EQ(Value(EW::kMaxDistance), 12);
        EXPECT_EQ(Value(EW::kIgnoreHoles), 48);
        for (WidgetID kind : {EW::kKindParagraphs, EW::kKindLists, EW::kKindContents, EW::kKindIndexes, EW::kKindTables})
            EXPECT_TRUE(Checked(kind));
        EXPECT_FALSE(Checked(EW::kLevelOn));
        EXPECT_EQ(Chosen(EW::kLevel), "0x10BA00kWidowOrphanAnyParaLevelStringKey");
        EXPECT_EQ(Value(EW::kLevelLines), 2);
        // A new rule offers attributes but has none chosen yet.
        EXPECT_FALSE(Lists()->GetAttributeList(IEditAttributesDlgData::kAvailableAttributes).empty());
        EXPECT_TRUE(Lists()->GetAttributeList(IEditAttributesDlgData::kSelectedAttributes).empty());
        fRobot.Cancel();
    });
}

TEST_F(EditRuleDialogTest, AnEditedRuleShowsItsStoredOptionsInPlaceOfTheDefaults) {
    // Every stored value differs from its default, so each value the dialog shows proves it was
    // read from the rule and did not fall back to the default.
    const std::vector<std::pair<const char*, ScriptData>> stored{
        {"runts_characters", ScriptData::FromReal(9)},
        {"runts_line_length", ScriptData::FromReal(22)},
        {"runts_based_on_characters", ScriptData::FromBoolean(kFalse)},
        {"line_count", ScriptData::FromInt32(7)},
        {"min_line_count_in_last_column", ScriptData::FromInt32(3)},
        {"max_distance_to_bottom", ScriptData::FromReal(10)},
        {"ignore_holes_greater_than", ScriptData::FromReal(40)},
        {"widow_orphan_paragraphs", ScriptData::FromBoolean(kFalse)},
        {"widow_orphan_numbered_ist", ScriptData::FromBoolean(kFalse)},
        {"widow_orphan_table_of_content", ScriptData::FromBoolean(kTrue)},
        {"widow_orphan_indexes", ScriptData::FromBoolean(kFalse)},
        {"widow_orphan_tables", ScriptData::FromBoolean(kTrue)},
        {"widow_orphan_option", ScriptData::FromBoolean(kTrue)},
        {"widow_orphan_para_level", ScriptData::FromString("0x10BA00kWidowOrphanSameParaLevelStringKey")},
        {"widow_orphan_para_line", ScriptData::FromReal(3)},
    };
    // The rule is row 0, because ClearRules leaves it as the only rule.
    int32 row = 0;
    InRuleDialog(
        0,
        [&](IVessaStyle* working) {
            ClearRules(working);
            // This kind brings up the line-count panel, and its single attribute is Tracking.
            AddRule(working, kPellixRuleFitParagraphToMinLineCountBoss, stored, {Attribute(IPellixRule::Tracking, 10, -5, 5)});
            row = 0;
        },
        [&](IDialog* dialog) {
            PMString title = dialog->GetTitle();
            title.Translate();
            EXPECT_EQ(title.GetString(), "Edit Rule");
            EXPECT_EQ(Chosen(EW::kRuleKind), "0xBA400kFitParagraphsToMinStringKey");
            EXPECT_FALSE(Enabled(EW::kRuleKind)) << "an existing rule keeps its kind";
            EXPECT_TRUE(Shown(EW::kLineCountPanel));
            EXPECT_FALSE(Checked(EW::kRuntByCharacters));
            EXPECT_TRUE(Checked(EW::kRuntByLength));
            EXPECT_EQ(Value(EW::kRuntCharacters), 9);
            EXPECT_EQ(Value(EW::kRuntLength), 22);
            EXPECT_EQ(Value(EW::kLineCount), 7) << "a count stored as a whole number shows as that number";
            EXPECT_EQ(Value(EW::kLastColumnLines), 3);
            EXPECT_EQ(Value(EW::kMaxDistance), 10);
            EXPECT_EQ(Value(EW::kIgnoreHoles), 40);
            // The check boxes follow the order of the stored keys paragraphs, lists, contents,
            // indexes and tables: false, false, true, false, true.
            EXPECT_EQ(std::vector<bool>({Checked(EW::kKindParagraphs), Checked(EW::kKindLists), Checked(EW::kKindContents),
                                         Checked(EW::kKindIndexes), Checked(EW::kKindTables)}),
                      std::vector<bool>({false, false, true, false, true}));
            EXPECT_TRUE(Checked(EW::kLevelOn));
            EXPECT_EQ(Chosen(EW::kLevel), "0x10BA00kWidowOrphanSameParaLevelStringKey");
            EXPECT_EQ(Value(EW::kLevelLines), 3);
            EXPECT_EQ(KindsOf(Lists()->GetAttributeList(IEditAttributesDlgData::kSelectedAttributes)),
                      std::vector<int32>{IPellixRule::Tracking});
            for (const Info& a : Lists()->GetAttributeList(IEditAttributesDlgData::kAvailableAttributes))
                EXPECT_NE(a.kind, IPellixRule::Tracking) << "an attribute is in one list only";
            fRobot.OK();
        },
        [&] {
            // The working copy now holds what OK wrote, until InRuleDialog's final Cancel discards
            // it.
            InterfacePtr<IPellixRule> rule(Working()->QueryNthPellixRule(row));
            EXPECT_EQ(Stored(rule.get(), "line_count"), "2:7") << "an unchanged OK keeps the whole-number count";
            EXPECT_EQ(Stored(rule.get(), "runts_characters"), "3:9") << "options of hidden panels keep their values";
            EXPECT_EQ(Stored(rule.get(), "widow_orphan_para_level"), "4:0x10BA00kWidowOrphanSameParaLevelStringKey");
        });
}

// Each refusal shows its alert and keeps the dialog open with the focus on the field at fault, in this order.
TEST_F(EditRuleDialogTest, OKChecksTheFieldsInOrder) {
    // Counts are whole numbers: a fraction is refused as a count out of range is, naming the field.
    constexpr const char* kLines = "Number of lines: enter a whole number from 1 to 2147483647.";
    constexpr const char* kLastColumn =
        "Least number of lines in the last column: enter a whole number from 1 to 2147483647.";
    constexpr const char* kRuntCharacters = "Shorter than (characters): enter a whole number from 1 to 2147483647.";
    // Each case gives the rule kind to start from and the edit that breaks one check. `alert`
    // names the expected alert, and `focus` is the widget that must hold the key focus after the
    // refusal.
    struct Case {
        const char* name;
        ClassID kind;
        std::function<void(EditRuleDialogTest&)> edit;
        CAlert::AlertKind alertKind;
        const char* alert;  // empty: accepted
        WidgetID focus;
    };
    // Every rule starts with this one attribute, so the no-attributes check fails only in the case
    // that removes it.
    const Info tracking = Attribute(IPellixRule::Tracking, 10, -5, 5);
    const Case cases[] = {
        {"chosen styles, none chosen", kPellixRuleFitParagraphToMinLineCountBoss,
         [](auto& t) { t.fRobot.ChooseKey(EW::kScope, "0x10BA00kPellixStyleSelectedParaStylesNoColonTextKey"); },
         CAlert::kWarning, "0x10BA00kPellixSelectParaStylesStringKey", EW::kSpecifiedStyles},
        {"no attributes", kPellixRuleFitParagraphToMinLineCountBoss,
         [](auto& t) {
             // This takes out the rule's only attribute, so OK finds none.
             ASSERT_TRUE(t.fRobot.SelectRow(EW::kSelected, IntListNodeID::Create(IPellixRule::Tracking)));
             t.fRobot.Click(EW::kRemoveAttribute);
         },
         CAlert::kError, "0x10BA00kNoAttributesSetErrorStringKey", EW::kSummary},
        {"no lines", kPellixRuleFitParagraphToMinLineCountBoss, [](auto& t) { t.fRobot.Retype(EW::kLineCount, "0"); },
         CAlert::kError, kLines, EW::kLineCount},
        {"half a line", kPellixRuleFitParagraphToMinLineCountBoss,
         [](auto& t) { t.fRobot.Retype(EW::kLineCount, "0.5"); }, CAlert::kError, kLines, EW::kLineCount},
        {"lines and a part", kPellixRuleFitParagraphToMinLineCountBoss,
         [](auto& t) { t.fRobot.Retype(EW::kLineCount, "4.7"); }, CAlert::kError, kLines, EW::kLineCount},
        {"half a line in the last column", kPellixRuleAdjustLastColumnBoss,
         [](auto& t) { t.fRobot.Retype(EW::kLastColumnLines, "0.5"); }, CAlert::kError, kLastColumn,
         EW::kLastColumnLines},
        {"a blank line count", kPellixRuleFitParagraphToMinLineCountBoss,
         [](auto& t) { t.fRobot.Retype(EW::kLineCount, ""); }, CAlert::kError, kLines, EW::kLineCount},
        {"holes ignored where they count", kPellixRuleFillColumnHolesBoss,
         [](auto& t) {
             // Equal sizes, 48 and 48, are refused. The next case, 12 and 48, is accepted and
             // closes the dialog.
             t.fRobot.Retype(EW::kMaxDistance, "48");
             t.fRobot.Retype(EW::kIgnoreHoles, "48");
         },
         CAlert::kError, "0xBA400kIgnoreSizeLessThanMinHoleSizeErrorKey", EW::kMaxDistance},
        {"holes 12 and 48", kPellixRuleFillColumnHolesBoss,
         [](auto& t) {
             t.fRobot.Retype(EW::kMaxDistance, "12");
             t.fRobot.Retype(EW::kIgnoreHoles, "48");
         },
         CAlert::kError, "", kInvalidWidgetID},
        {"negative runt characters", kPellixRuleFixParagraphWidowsBoss,
         [](auto& t) { t.fRobot.Retype(EW::kRuntCharacters, "-1"); }, CAlert::kError, kRuntCharacters,
         EW::kRuntCharacters},
        {"runt characters and a part", kPellixRuleFixParagraphWidowsBoss,
         [](auto& t) { t.fRobot.Retype(EW::kRuntCharacters, "6.9"); }, CAlert::kError, kRuntCharacters,
         EW::kRuntCharacters},
        {"no lines in the last column", kPellixRuleAdjustLastColumnBoss,
         [](auto& t) { t.fRobot.Retype(EW::kLastColumnLines, "0"); }, CAlert::kError, kLastColumn,
         EW::kLastColumnLines},
        {"lines of an excused entry and a part", kPellixRuleFixTocWidowsOrphansBoss,
         [](auto& t) { t.fRobot.Retype(EW::kLevelLines, "2.5"); }, CAlert::kError,
         "Lines: enter a whole number from 1 to 2147483647.", EW::kLevelLines},
    };
    // Each case reopens both dialogs on a fresh rule of its kind, so an edit from an earlier case
    // never carries over.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool stayed = false;
        WidgetID focus;
        InRuleDialog(
            0,
            [&](IVessaStyle* working) {
                ClearRules(working);
                AddRule(working, c.kind, {}, {tracking});
            },
            [&](IDialog* dialog) {
                c.edit(*this);
                // The alert is registered before OK, which raises it; an accepted case registers
                // nothing.
                if (*c.alert) fRobot.ExpectAlert(c.alertKind, c.alert);
                fRobot.OK();
                // The open state and the focus are read right after OK. A refused OK keeps the
                // dialog open, and the Cancel then closes it so that InRuleDialog can finish.
                stayed = dialog->IsOpen();
                focus = dialog->GetKeyFocus();
                if (stayed) fRobot.Cancel();
            },
            {});
        // The dialog stays open exactly when an alert was expected.
        EXPECT_EQ(stayed, *c.alert != 0);
        if (*c.alert) {
            EXPECT_EQ(focus, c.focus);
        }
    }
}

TEST_F(EditRuleDialogTest, ChangingTheKindOffersItsAttributesAndEmptiesTheChosenOnes) {
    InRuleDialog(-1, nullptr, [&](IDialog*) {
        // Attribute rows are identified by the attribute's kind, so the first offered kind selects
        // its row.
        ASSERT_TRUE(fRobot.SelectRow(EW::kAvailable, IntListNodeID::Create(
                                                         Lists()->GetAttributeList(IEditAttributesDlgData::kAvailableAttributes)[0].kind)));
        fRobot.Click(EW::kAddAttribute);
        ASSERT_EQ(Lists()->GetAttributeList(IEditAttributesDlgData::kSelectedAttributes).size(), 1u);
        EXPECT_EQ(Holder()->GetAttributesToAdjust().size(), 1u) << "the placeholder follows the list at once";
        // Changing the kind empties the chosen list in the dialog and in the placeholder at once.
        fRobot.ChooseKey(EW::kRuleKind, "0xBA400kFixTableWidowsOrOrphansStringKey");
        EXPECT_TRUE(Lists()->GetAttributeList(IEditAttributesDlgData::kSelectedAttributes).empty());
        EXPECT_TRUE(Holder()->GetAttributesToAdjust().empty());
        const auto offered = KindsOf(Lists()->GetAttributeList(IEditAttributesDlgData::kAvailableAttributes));
        // The offered list is exactly what the private utilities give as possible attributes for
        // the new kind and the working copy.
        EXPECT_EQ(offered, KindsOf(Utils<IPellixPrivateUtils>()->GetPossibleAttributes(kPellixRuleFixTableWidowsOrphansBoss,
                                                                                        Working().get())));
        EXPECT_TRUE(Shown(EW::kTablePanel));
        EXPECT_FALSE(Shown(EW::kRuntPanel));
        fRobot.Cancel();
    });
}

// Word spacing starts at steps 10, -10 .. 10: a step of 2.
TEST_F(EditRuleDialogTest, TheChosenAttributesDetailsAreWrittenIntoTheRuleAsTheyAreTyped) {
    InRuleDialog(
        0,
        [&](IVessaStyle* working) {
            ClearRules(working);
            AddRule(working, kPellixRuleFixParagraphWidowsBoss, {},
                    {Attribute(IPellixRule::WordSpacing, 10, -10, 10), Attribute(IPellixRule::Tracking, 10, -5, 5)});
        },
        [&](IDialog*) {
            // These are the fields of the shown attribute's details: its group, steps, maximum and
            // increment.
            const WidgetID group = EditRuleWidgets::W(0x14E), steps = EditRuleWidgets::W(0x213),
                           maximum = EditRuleWidgets::W(0x158), increment = EditRuleWidgets::W(0x156);
            EXPECT_TRUE(Shown(group)) << "the first attribute is shown when the dialog opens";
            // The increment is the range divided by the steps: (10 - (-10)) / 10 = 2. With maximum
            // 20 it becomes (20 - (-10)) / 10 = 3.
            EXPECT_EQ(Value(increment), 2);
            fRobot.Retype(maximum, "20");
            EXPECT_EQ(Value(increment), 3);
            EXPECT_EQ(Holder()->GetAttributesToAdjust()[0].maximum, PMReal(20));
            // The alert is expected before the retype, because typing 0 steps raises it at once,
            // without waiting for OK.
            fRobot.ExpectAlert(CAlert::kError, "Word Spacing, steps: enter a number of steps from 1 to 2147483647.");
            fRobot.Retype(steps, "0");
            // The refused value is written neither into the placeholder nor into the field; both
            // keep 10.
            EXPECT_EQ(Holder()->GetAttributesToAdjust()[0].steps, PMReal(10)) << "no steps would divide by zero";
            EXPECT_EQ(Value(steps), 10);
            ASSERT_TRUE(fRobot.SelectRow(EW::kSelected, IntListNodeID::Create(IPellixRule::WordSpacing)));
            fRobot.Click(EW::kRemoveAttribute);
            // With Word Spacing gone, the detail area shows only its generic heading, and the
            // placeholder keeps just Tracking.
            EXPECT_FALSE(Shown(group)) << "the attribute moved out is no longer shown";
            EXPECT_EQ(fRobot.ShownText(EW::kDetailHeading), "Attribute");
            EXPECT_EQ(KindsOf(std::vector<Info>(Holder()->GetAttributesToAdjust().begin(),
                                                Holder()->GetAttributesToAdjust().end())),
                      std::vector<int32>{IPellixRule::Tracking});
            fRobot.Cancel();
        },
        [&] {
            InterfacePtr<IPellixRule> rule(Working()->QueryNthPellixRule(0));
            // Cancel discards the placeholder's edits: the rule still holds both attributes, and
            // the first one keeps maximum 10.
            EXPECT_EQ(rule->GetAttributesToAdjust().size(), 2u) << "cancel leaves the rule as it was";
            EXPECT_EQ(rule->GetAttributesToAdjust()[0].maximum, PMReal(10));
        });
}

TEST_F(EditRuleDialogTest, ARuleEqualToAnotherOfTheStyleIsRefused) {
    const Info tracking = Attribute(IPellixRule::Tracking, 10, -5, 5);
    int32 count = 0;
    // Row 1 edits the second rule, whose count is 5; typing 3 makes it equal to the first rule,
    // the one kept with count 3.
    InRuleDialog(
        1,
        [&](IVessaStyle* working) {
            ClearRules(working);
            AddRule(working, kPellixRuleFitParagraphToMinLineCountBoss, {{"line_count", ScriptData::FromInt32(3)}}, {tracking});
            AddRule(working, kPellixRuleFitParagraphToMinLineCountBoss, {{"line_count", ScriptData::FromInt32(5)}}, {tracking});
            // The count is recorded so that `after` can check that the refused and the accepted OK
            // neither added nor removed a rule.
            count = working->GetPellixRuleCount();
        },
        [&](IDialog* dialog) {
            fRobot.Retype(EW::kLineCount, "3");
            fRobot.ExpectAlert(CAlert::kError, "0xBA400kRuleAlreadyExistsErrorKey");
            fRobot.OK();
            EXPECT_TRUE(dialog->IsOpen()) << "what was typed stays to be changed";
            // 6 matches no other rule, so this OK is accepted and closes the dialog.
            fRobot.Retype(EW::kLineCount, "6");
            fRobot.OK();
            EXPECT_FALSE(dialog->IsOpen());
        },
        [&] {
            EXPECT_EQ(Working()->GetPellixRuleCount(), count);
            InterfacePtr<IPellixRule> edited(Working()->QueryNthPellixRule(1));
            // The accepted count is stored as the same type the rule had (the "2:" prefix), with
            // the new value.
            EXPECT_EQ(Stored(edited.get(), "line_count"), "2:6");
        });
}

TEST_F(EditRuleDialogTest, ChosenStylesMoveBetweenTheListsAndBecomeTheRules) {
    // This replaces the fixture's document with one that has two paragraph styles, Quote based on
    // Body.
    Load(R"({"paragraphStyles": {"Body": {}, "Quote": {"basedOn": "Body"}}, "stories": {"s": ["One paragraph."]}})");
    const Info tracking = Attribute(IPellixRule::Tracking, 10, -5, 5);
    UID quote;
    InRuleDialog(
        0,
        [&](IVessaStyle* working) {
            ClearRules(working);
            AddRule(working, kPellixRuleFixParagraphWidowsBoss, {}, {tracking});
        },
        [&](IDialog*) {
            // Only the scope of chosen styles enables the style lists; "all paragraphs" leaves
            // them disabled.
            fRobot.ChooseKey(EW::kScope, "0x10BA00kPellixStyleSelectedParaStylesNoColonTextKey");
            EXPECT_TRUE(Enabled(EW::kStyleGroup));
            const auto other = Rows(EW::kOtherStyles);
            EXPECT_TRUE(Rows(EW::kSpecifiedStyles).empty());
            ASSERT_EQ(other.count("Quote"), 1u);
            EXPECT_EQ(other.count("Body"), 1u);
            // The no-style entry is never offered as a choice.
            EXPECT_EQ(other.count("[No paragraph style]"), 0u);
            quote = other.at("Quote");
            // Style rows are identified by the style's UID as a UIDNodeID.
            ASSERT_TRUE(fRobot.SelectRow(EW::kOtherStyles, UIDNodeID::Create(quote)));
            fRobot.Click(EW::kAddStyle);
            const auto specified = Rows(EW::kSpecifiedStyles);
            EXPECT_EQ(specified.size(), 1u);
            EXPECT_EQ(specified.count("Quote"), 1u);
            EXPECT_EQ(Rows(EW::kOtherStyles).count("Quote"), 0u);
            fRobot.OK();
        },
        [&] {
            InterfacePtr<IPellixRule> rule(Working()->QueryNthPellixRule(0));
            // Choosing styles turns off the all-paragraphs flag, and the rule keeps just Quote.
            EXPECT_EQ(rule->IsAllParaSelected(), 0);
            ASSERT_EQ(rule->GetStyles().Length(), 1);
            EXPECT_EQ(rule->GetStyles()[0], quote);
            EXPECT_EQ(rule->GetStyles().GetDataBase(), fDB) << "the styles are the document's";
        });
}

// The styles of the fixture below: two at the root, two in group "G".
struct GroupedStyles {
    // body and quote are at the root and group is "G", with note and aside inside it; rootGroup
    // and rootStyle are the style manager's root hierarchy and root style.
    UID body, quote, group, note, aside, rootGroup, rootStyle;
};
constexpr const char* kGroupedStylesDoc =
    R"({"paragraphStyles": {"Body": {}, "Quote": {"basedOn": "Body"}}, "stories": {"s": ["One paragraph."]}})";

// The document is replaced with kGroupedStylesDoc, and then group G is created with Note and Aside
// in it.
class RuleStyleListsTest : public EditRuleDialogTest {
public:
    RuleStyleListsTest() {
        Load(kGroupedStylesDoc);
        InterfacePtr<IStyleGroupManager> styles(StyleUtils::QueryStyleManager(fDB, IStyleInfo::kParagraphStyle));
        fStyles.body = styles->FindByName(PMString("Body"));
        fStyles.quote = styles->FindByName(PMString("Quote"));
        fStyles.rootGroup = styles->GetRootHierarchyUID();
        fStyles.rootStyle = styles->GetRootStyleUID();
        EXPECT_EQ(StyleCmdUtils::CreateStyleGroup(fDB, IStyleInfo::kParagraphStyle, PMString("G"), &fStyles.group),
                  kSuccess);
        // Each new style is created inside group G, and its UID is written through the paired
        // pointer into fStyles.
        for (auto [name, uid] : {std::pair{"Note", &fStyles.note}, std::pair{"Aside", &fStyles.aside}})
            EXPECT_EQ(StyleCmdUtils::CreateStyle(fDB, IStyleInfo::kParagraphStyle, PMString(name), kInvalidUID,
                                                 AttributeBossList(), uid, fStyles.group),
                      kSuccess);
    }
    // Opens the dialog on a widow rule that applies to `styles` (all styles when empty).
    void OnRuleWithStyles(const std::vector<UID>& styles, const std::function<void(IDialog*)>& steps,
                          const std::function<void()>& after = {}) {
        // The rule applies to all paragraphs only when `styles` is empty; otherwise it applies to
        // the listed UIDs in this document.
        InRuleDialog(
            0,
            [&](IVessaStyle* working) {
                ClearRules(working);
                UIDList list(fDB);
                for (UID uid : styles) list.Append(uid);
                InterfacePtr<IPellixRule> rule(Utils<IPellixPrivateUtils>()->CreatePellixRuleDataHolder(
                    kPellixRuleFixParagraphWidowsBoss, UIDRef(), {Attribute(IPellixRule::Tracking, 10, -5, 5)}, list,
                    styles.empty() ? 1 : 0, nullptr));
                ASSERT_EQ(working->AddPellixRule(rule.get()), kSuccess);
            },
            steps, after);
    }
    // The check box of a style's row in `tree`, clicked as the user would.
    bool ClickRowCheck(WidgetID tree, UID style) {
        InterfacePtr<ITreeViewMgr> manager(fRobot.Find(tree), UseDefaultIID());
        InterfacePtr<IPanelControlData> row(manager ? manager->GetWidgetFromNode(UIDNodeID::Create(style)) : nullptr,
                                            UseDefaultIID());
        IControlView* check = row ? row->FindWidget(EW::kStyleRowCheck) : nullptr;
        return check && host::ui::UserInput::Click(check);
    }
    // The dialog's list and the placeholder's, which must be equal.
    std::vector<UID> ListedStyles() {
        InterfacePtr<IUIDListData> listed(fRobot.TopDialog()->GetDialogPanel(), UseDefaultIID());
        const UIDList& held = Holder()->GetStyles();
        EXPECT_TRUE(listed && *listed->GetRef() == held) << "the dialog's list and the rule's differ";
        return {held.GetUIDs().begin(), held.GetUIDs().end()};
    }
    GroupedStyles fStyles{};
};

TEST_F(RuleStyleListsTest, RowCheckBoxesPutStylesInAndOutOfTheRuleOnceEach) {
    OnRuleWithStyles(
        {},
        [&](IDialog*) {
            fRobot.ChooseKey(EW::kScope, "0x10BA00kPellixStyleSelectedParaStylesNoColonTextKey");
            // Checking a style in the other list adds it to the rule and moves its row to the
            // specified list.
            ASSERT_TRUE(ClickRowCheck(EW::kOtherStyles, fStyles.quote));
            EXPECT_EQ(ListedStyles(), std::vector<UID>{fStyles.quote});
            EXPECT_EQ(Rows(EW::kSpecifiedStyles).count("Quote"), 1u);
            EXPECT_EQ(Rows(EW::kOtherStyles).count("Quote"), 0u);
            // The host telling the check box it is on once more adds nothing.
            InterfacePtr<ITreeViewMgr> specified(fRobot.Find(EW::kSpecifiedStyles), UseDefaultIID());
            InterfacePtr<IPanelControlData> row(specified->GetWidgetFromNode(UIDNodeID::Create(fStyles.quote)),
                                                UseDefaultIID());
            InterfacePtr<ITriStateControlData> check(row->FindWidget(EW::kStyleRowCheck), UseDefaultIID());
            ASSERT_TRUE(check && check->IsSelected()) << "rows of the rule's styles are checked";
            // Selecting an already selected box must not add the style a second time.
            check->Select();
            EXPECT_EQ(ListedStyles(), std::vector<UID>{fStyles.quote});
            // A move keeps the set, and unchecking takes out the one entry.
            ASSERT_TRUE(fRobot.SelectRow(EW::kOtherStyles, UIDNodeID::Create(fStyles.note)));
            fRobot.Click(EW::kAddStyle);
            ASSERT_TRUE(ClickRowCheck(EW::kOtherStyles, fStyles.body));
            EXPECT_EQ(ListedStyles(), (std::vector<UID>{fStyles.quote, fStyles.note, fStyles.body}));
            // Unchecking a specified style removes its one entry and puts its row back among the
            // other styles.
            ASSERT_TRUE(ClickRowCheck(EW::kSpecifiedStyles, fStyles.quote));
            EXPECT_EQ(ListedStyles(), (std::vector<UID>{fStyles.note, fStyles.body}));
            EXPECT_EQ(Rows(EW::kOtherStyles).count("Quote"), 1u);
            fRobot.OK();
        },
        [&] {
            InterfacePtr<IPellixRule> rule(Working()->QueryNthPellixRule(0));
            // OK writes the two remaining styles in the same order, with the all-paragraphs flag
            // off.
            EXPECT_EQ(rule->IsAllParaSelected(), 0);
            const UIDList& styles = rule->GetStyles();
            EXPECT_EQ(std::vector<UID>(styles.GetUIDs().begin(), styles.GetUIDs().end()),
                      (std::vector<UID>{fStyles.note, fStyles.body}));
        });
}

// A rule that applies to the root style group shows every style as its own; taking one out, by the button or
// by its check box, leaves every other style and group in the list, without the root style.
TEST_F(RuleStyleListsTest, TakingAStyleFromTheRootGroupSpellsTheGroupOut) {
    // Both ways of removing a style must give the same list.
    for (const bool byCheckBox : {false, true}) {
        SCOPED_TRACE(byCheckBox ? "check box" : "button");
        OnRuleWithStyles({fStyles.rootGroup}, [&](IDialog*) {
            const auto specified = Rows(EW::kSpecifiedStyles);
            // The four rows are Body, Quote and the two styles of G, which show their group's name
            // in parentheses; the root style is not listed.
            EXPECT_EQ(specified.size(), 4u);
            EXPECT_EQ(specified.count("Note (G)"), 1u);
            EXPECT_TRUE(Rows(EW::kOtherStyles).empty());
            if (byCheckBox) {
                ASSERT_TRUE(ClickRowCheck(EW::kSpecifiedStyles, fStyles.quote));
            } else {
                ASSERT_TRUE(fRobot.SelectRow(EW::kSpecifiedStyles, UIDNodeID::Create(fStyles.quote)));
                fRobot.Click(EW::kRemoveStyle);
            }
            // The root group is replaced by Body, group G and G's two styles, so G is kept as an
            // entry of its own as well. Both lists are sorted, because the order is not checked
            // here.
            std::vector<UID> listed = ListedStyles(), expected{fStyles.body, fStyles.group, fStyles.note, fStyles.aside};
            std::sort(listed.begin(), listed.end());
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(listed, expected);
            // The only style left in the other list is Quote, the one taken out.
            EXPECT_EQ(Rows(EW::kOtherStyles).size(), 1u);
            fRobot.Cancel();
        });
    }
}

// The dialog's panel asks the host for the workspace's paragraph styles before it is filled.
TEST_F(EditRuleDialogTest, TheRulePanelAsksTheHostForTheParagraphStyles) {
    InRuleDialog(-1, nullptr, [&](IDialog* dialog) {
        InterfacePtr<IPanelHostRequests> requests(dialog->GetDialogPanel(), UseDefaultIID());
        ASSERT_TRUE(requests);
        // Exactly one request is made, for the paragraph style group manager.
        EXPECT_EQ(requests->GetRequests(), K2Vector<uint32>{IID_IPARASTYLEGROUPMANAGER.Get()});
        fRobot.Cancel();
    });
}

// A contents rule chooses among contents styles, shown by their own names; going back to a paragraph kind
// shows paragraph styles again and keeps what was chosen.
TEST_F(EditRuleDialogTest, AContentsRuleListsTheContentsStylesByName) {
    // The document has one contents style, "Main", built from the Head paragraph style.
    Load(R"({"paragraphStyles": {"Head": {}}, "stories": {"s": [{"style": "Head", "text": "Heading"}]},
             "contents": {"name": "Main", "story": "toc", "entries": [{"style": "Head", "level": 1}]}})");
    InRuleDialog(-1, nullptr, [&](IDialog*) {
        fRobot.ChooseKey(EW::kRuleKind, "0xBA400kFixTocWidowsOrOrphansStringKey");
        fRobot.ChooseKey(EW::kScope, "0x10BA00kPellixStyleSelectedParaStylesNoColonTextKey");
        const auto other = Rows(EW::kOtherStyles);
        // Only the contents style is offered, not the paragraph style Head.
        ASSERT_EQ(other.size(), 1u);
        ASSERT_EQ(other.count("Main"), 1u);
        ASSERT_TRUE(fRobot.SelectRow(EW::kOtherStyles, UIDNodeID::Create(other.at("Main"))));
        fRobot.Click(EW::kAddStyle);
        EXPECT_EQ(Rows(EW::kSpecifiedStyles).count("Main"), 1u);
        EXPECT_TRUE(Rows(EW::kOtherStyles).empty());
        // With a paragraph kind, the lists show paragraph styles again, and the contents style
        // "Main" is no longer listed, although the placeholder still holds it.
        fRobot.ChooseKey(EW::kRuleKind, "0xBA400kFixParagraphWidowsStringKey");
        EXPECT_EQ(Rows(EW::kOtherStyles).count("Head"), 1u);
        EXPECT_TRUE(Rows(EW::kSpecifiedStyles).empty());
        EXPECT_EQ(Holder()->GetStyles().Length(), 1) << "the chosen contents style stays chosen";
        EXPECT_EQ(Holder()->GetStyles().GetDataBase(), fDB) << "a new rule's styles are the document's";
        fRobot.Cancel();
    });
}

// Opened by the host alone (a snapshot), the dialog edits the current style's rule that the host names by its
// integer data, counted from 1, and a new rule when there is no such rule.
TEST_F(EditRuleDialogTest, OpenedByTheHostOnAnItemItShowsThatRuleOfTheCurrentStyle) {
    Utils<IPellixPrivateUtils> utils;
    const InterfacePtr<IVessaStyle> current = CurrentStyle();
    // The case with item 2 needs a second rule in the current style.
    ASSERT_GE(current->GetPellixRuleCount(), 2);
    InterfacePtr<IPellixRule> second(current->QueryNthPellixRule(1));
    struct Case {
        int32 item;
        IPellixRule* rule;  // the rule shown; nil for a new one
    } const cases[] = {{0, nullptr}, {2, second.get()}, {current->GetPellixRuleCount() + 1, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        // The item number is set on the dialog's IIntData before Open, as the host would set it.
        InterfacePtr<IDialog> dialog = MakeDialog(kEditPellixRuleDialogLayoutID);
        ASSERT_TRUE(dialog);
        InterfacePtr<IIntData> item(dialog->GetDialogPanel(), UseDefaultIID());
        item->Set(c.item);
        fRobot.ExpectDialog([&](IDialog*) {
            // The placeholder's IClassIDData holds the rule kind, so an existing rule must keep
            // its class ID.
            InterfacePtr<IClassIDData> kind(Holder(), UseDefaultIID());
            if (c.rule) {
                EXPECT_EQ(kind->GetClassID(), utils->GetRuleClassID(c.rule));
                EXPECT_FALSE(Enabled(EW::kRuleKind)) << "an existing rule keeps its kind";
                std::vector<int32> adjusted;
                for (const Info& a : c.rule->GetAttributesToAdjust()) adjusted.push_back(a.kind);
                EXPECT_EQ(KindsOf(Lists()->GetAttributeList(IEditAttributesDlgData::kSelectedAttributes)), adjusted);
            } else {
                EXPECT_EQ(Chosen(EW::kRuleKind), "0xBA400kFixParagraphWidowsStringKey");
                EXPECT_TRUE(Enabled(EW::kRuleKind));
            }
            fRobot.Cancel();
        });
        (void)dialog->Open();
    }
}

// The dialog that edits only the two lists: the chosen rows move in list order, OK keeps the moves and Cancel
// puts both lists back as they were when it opened.
TEST_F(EditRuleDialogTest, TheAttributesDialogMovesRowsAndItsCancelRestoresBothLists) {
    using A = IPellixRule::PellixAttribute;
    for (const bool confirm : {true, false}) {
        SCOPED_TRACE(confirm ? "OK" : "Cancel");
        InterfacePtr<IDialog> dialog = MakeDialog(kEditAttributesDialogLayoutID);
        ASSERT_TRUE(dialog);
        InterfacePtr<IEditAttributesDlgData> data(dialog->GetDialogPanel(), UseDefaultIID());
        ASSERT_TRUE(data);
        // The lists start with Tracking, Word Spacing and Font Size available and Leading
        // selected.
        const std::vector<Info> available{Attribute(A::Tracking, 4, -2, 2), Attribute(A::WordSpacing, 4, -8, 8),
                                          Attribute(A::FontSize, 2, -1, 1)},
            selected{Attribute(A::Leading, 2, -1, 1)};
        data->SetAttributeList(available, IEditAttributesDlgData::kAvailableAttributes);
        data->SetAttributeList(selected, IEditAttributesDlgData::kSelectedAttributes);
        fRobot.ExpectDialog([&](IDialog*) {
            // Font Size is selected first and Tracking is added to the selection (true extends
            // it); the move still follows list order, giving Leading, Tracking, Font Size.
            ASSERT_TRUE(fRobot.SelectRow(EW::kAvailable, IntListNodeID::Create(A::FontSize)));
            ASSERT_TRUE(fRobot.SelectRow(EW::kAvailable, IntListNodeID::Create(A::Tracking), true));
            fRobot.Click(EW::kAddAttribute);
            EXPECT_EQ(KindsOf(data->GetAttributeList(IEditAttributesDlgData::kSelectedAttributes)),
                      (std::vector<int32>{A::Leading, A::Tracking, A::FontSize}));
            // The removed Leading goes to the end of the available list, after Word Spacing.
            ASSERT_TRUE(fRobot.SelectRow(EW::kSelected, IntListNodeID::Create(A::Leading)));
            fRobot.Click(EW::kRemoveAttribute);
            EXPECT_EQ(KindsOf(data->GetAttributeList(IEditAttributesDlgData::kAvailableAttributes)),
                      (std::vector<int32>{A::WordSpacing, A::Leading}));
            if (confirm) fRobot.OK();
            else fRobot.Cancel();
        });
        (void)dialog->Open();
        // After OK, both lists keep the moves; after Cancel, both are back to the lists set before
        // Open.
        const std::vector<int32> availableAfter{A::WordSpacing, A::Leading}, selectedAfter{A::Tracking, A::FontSize};
        EXPECT_EQ(KindsOf(data->GetAttributeList(IEditAttributesDlgData::kAvailableAttributes)),
                  confirm ? availableAfter : KindsOf(available));
        EXPECT_EQ(KindsOf(data->GetAttributeList(IEditAttributesDlgData::kSelectedAttributes)),
                  confirm ? selectedAfter : KindsOf(selected));
    }
}

// The lists' data, as the dialogs use it: moved entries keep their order and go to the end of the other list.
TEST(EditAttributesDataTest, MovesKeepOrderAndABadIndexMovesNothing) {
    // The session loads plug-ins, so CreateObject2 can make the dialog's boss without a dialog.
    HostSession session(HostSession::kPlugIns);
    InterfacePtr<IEditAttributesDlgData> data(CreateObject2<IEditAttributesDlgData>(kEditPellixRuleDialogBoss));
    ASSERT_TRUE(data);
    struct Case {
        const char* name;
        std::vector<int32> indices;
        std::vector<int32> available, selected;  // kinds after the move
    };
    // Available kinds are 0, 1 and 2, and selected holds 9. A case with any index out of range
    // moves nothing, not even its valid row 0.
    const Case cases[] = {
        {"rows 0 and 2", {0, 2}, {1}, {9, 0, 2}},
        {"none", {}, {0, 1, 2}, {9}},
        {"one row outside the list", {0, 5}, {0, 1, 2}, {9}},
        {"a negative row", {-1}, {0, 1, 2}, {9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both lists are reset for every case, because all cases share the one data object.
        std::vector<Info> available(3), selected(1);
        for (int32 i = 0; i < 3; ++i) available[static_cast<size_t>(i)].kind = i;
        selected[0].kind = 9;
        data->SetAttributeList(available, IEditAttributesDlgData::kAvailableAttributes);
        data->SetAttributeList(selected, IEditAttributesDlgData::kSelectedAttributes);
        data->MoveAttributesTo(K2Vector<int32>(c.indices), IEditAttributesDlgData::kAvailableAttributes,
                               IEditAttributesDlgData::kSelectedAttributes);
        EXPECT_EQ(EditRuleDialogTest::KindsOf(data->GetAttributeList(IEditAttributesDlgData::kAvailableAttributes)),
                  c.available);
        EXPECT_EQ(EditRuleDialogTest::KindsOf(data->GetAttributeList(IEditAttributesDlgData::kSelectedAttributes)),
                  c.selected);
    }
    // Available is {0, 1, 2} here. 3 as the first argument fails and 4 as the second fails, while
    // 0 then 3 moves the first entry to the end, giving {1, 2, 0}.
    EXPECT_EQ(data->MoveAttributeInList(IEditAttributesDlgData::kAvailableAttributes, 3, 0), kFailure);
    EXPECT_EQ(data->MoveAttributeInList(IEditAttributesDlgData::kAvailableAttributes, 0, 4), kFailure);
    EXPECT_EQ(data->MoveAttributeInList(IEditAttributesDlgData::kAvailableAttributes, 0, 3), kSuccess);
    EXPECT_EQ(EditRuleDialogTest::KindsOf(data->GetAttributeList(IEditAttributesDlgData::kAvailableAttributes)),
              (std::vector<int32>{1, 2, 0}));
}

}  // namespace
}  // namespace corvane::test

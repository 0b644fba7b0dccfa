// What the plug-ins show by name: one text per localisation key across the plug-ins, lists and rows that read
// as words (no key shown as it stands, no marker left unfilled), fitting styles listed by the names the user
// sees, and one look-up of a style by name on every road a name comes in by.
#include "DialogTestSupport.h"

#include "gui/dialogs/IntNodeID.h"

#include "objmodel/IDataBase.h"
#include "objmodel/PlugInManager.h"
#include "script/IScript.h"
#include "support/ScriptRequests.h"

#include <map>
#include <regex>
#include <set>

namespace corvane::test {
namespace {

using Mode = IEditPellixStyleData::DialogMode;
namespace RW = RulesPanelWidgets;
namespace EW = EditRuleWidgets;

// A text no user should see: a marker ^1 .. ^9 left unfilled, or a localisation key shown as it stands.
bool Unfinished(const std::string& text) {
    static const std::regex unfinished(R"(\^[0-9]|0x[0-9A-Fa-f]+[A-Za-z0-9_]*Key)");
    return std::regex_search(text, unfinished);
}

std::string Shown(PMString text) {
    text.Translate();
    return text.GetString();
}

// Two plug-ins giving one key two texts would show one of them wherever the other is meant, by the order the
// plug-ins happened to load in (the edit-rule dialog's kind list showed rule descriptions with their markers).
TEST(StringTablesTest, EachKeyHasOneTextAcrossThePlugIns) {
    HostSession session(HostSession::kPlugIns);
    std::map<std::string, std::string> texts;
    for (IPlugIn* plugIn : host::objmodel::PlugInManager::GetLoadedPlugIns())
        for (const StringTableEntry& entry : plugIn->GetResources().strings) {
            const auto [it, added] = texts.emplace(entry.key, entry.translation);
            EXPECT_TRUE(added || it->second == entry.translation)
                << entry.key << ": \"" << it->second << "\" and \"" << entry.translation << "\"";
        }
}

class ShownNamesTest : public DialogTest {
public:
    ShownNamesTest() { Load(kOneRunt); }
    // The texts of the rules panel's rows for the working copy's rules.
    std::vector<std::string> RuleRowTexts() const {
        std::vector<std::string> texts;
        InterfacePtr<ITreeViewMgr> tree(fRobot.Find(RW::kRuleList), UseDefaultIID());
        for (int32 n = 0; tree && n < Working()->GetPellixRuleCount(); ++n) {
            InterfacePtr<IPanelControlData> row(tree->GetWidgetFromNode(IntNodeID::Create(n)), UseDefaultIID());
            for (WidgetID part : {RW::kScopeText, RW::kFindText, RW::kFixText}) {
                InterfacePtr<ITextControlData> text(row ? row->FindWidget(part) : nullptr, UseDefaultIID());
                texts.push_back(text ? Shown(text->GetString()) : "<missing>");
            }
        }
        return texts;
    }
    // Types `name` into the style dialog (a new style's, or `style`'s) and confirms; true when OK closed it, a
    // refusal as taken expected when `taken`.
    bool NameInDialog(Mode mode, const UIDRef& style, const char* name, bool taken) {
        bool closed = false;
        OpenStyleDialog(mode, style, [&](IDialog* dialog) {
            fRobot.Retype(SW::kName, PMString(name));
            if (taken) fRobot.ExpectAlert(CAlert::kError, "NameExists");
            fRobot.OK();
            closed = !dialog->IsOpen();
            if (!closed) fRobot.Cancel();
        });
        return closed;
    }
    // The items of a drop-down as the window shows them.
    std::vector<std::string> ShownItems(WidgetID dropDown) const {
        InterfacePtr<IStringListControlData> items(fRobot.Find(dropDown), UseDefaultIID());
        std::vector<std::string> shown;
        for (int32 i = 0; items && i < items->Length(); ++i) shown.push_back(Shown(items->GetString(i)));
        return shown;
    }
};

// The rule kinds by name in the edit-rule dialog's list and in the rows of the rules panel, a rule of every kind
// in the style, and the rule descriptions the utility service makes for each kind.
TEST_F(ShownNamesTest, KindListsRuleRowsAndRuleDescriptionsReadAsWords) {
    Utils<IPellixPrivateUtils> utils;
    OpenStyleDialog(Mode::kEditStyle, StyleNamed("[Default]"), [&](IDialog*) {
        for (uint32 kind = 0xBA415; kind <= 0xBA434; ++kind) {
            if (utils->GetRuleCategory(ClassID(kind)) == IPellixRule::kNoRuleCategory) continue;
            InterfacePtr<IPellixRule> rule(utils->CreatePellixRuleDataHolder(
                ClassID(kind), UIDRef(), {IPellixRule::PellixAttributeInfo{IPellixRule::Tracking, 10, -5, 5}},
                UIDList(), 1, nullptr));
            (void)Working()->AddPellixRule(rule.get());  // the default style's own kinds are there already
            const std::string description = utils->GetRuleDescription(fDB, ClassID(kind), rule.get()).GetString();
            EXPECT_FALSE(Unfinished(description)) << std::hex << kind << ": " << description;
        }
        ASSERT_TRUE(fRobot.SelectRow(kSelectableDialogListWidgetID, IntListNodeID::Create(1)));
        const std::vector<std::string> rows = RuleRowTexts();
        EXPECT_GE(rows.size(), 15u * 3);
        for (const std::string& text : rows) EXPECT_FALSE(Unfinished(text)) << text;
        fRobot.ExpectDialog([&](IDialog*) {
            const std::vector<std::string> kinds = ShownItems(EW::kRuleKind);
            EXPECT_EQ(kinds.size(), 15u);
            for (const std::string& kind : kinds) EXPECT_FALSE(Unfinished(kind)) << kind;
            fRobot.Cancel();
        });
        fRobot.Click(RW::kNewRule);
        fRobot.Cancel();
    });
}

// A new style left with the name the dialog offers, a duplicate of "[Default]" and of a starter style: the
// panel's list shows each under its own name, none as a key and none twice.
TEST_F(ShownNamesTest, ThePanelListsEveryStyleByTheNameItShows) {
    ShowPanel();
    OpenStyleDialog(Mode::kNewStyle, UIDRef(), [&](IDialog*) { fRobot.OK(); });
    OpenStyleDialog(Mode::kDuplicateStyle, StyleNamed("[Default]"), [&](IDialog*) { fRobot.OK(); });
    OpenStyleDialog(Mode::kDuplicateStyle, StyleNamed(kFixRunts), [&](IDialog*) { fRobot.OK(); });
    const std::vector<std::string> items = ShownItems(W::kStyleDropDown);
    for (const std::string& item : items) EXPECT_FALSE(Unfinished(item)) << item;
    EXPECT_EQ(std::set<std::string>(items.begin(), items.end()).size(), items.size()) << "a name listed twice";
    for (const char* name : {"New Style1", "[Default] copy", "Fix Runts copy", "Fix Runts", "[Default]"})
        EXPECT_NE(ItemIndex(W::kStyleDropDown, name), -1) << name;
    // Choosing a style by the name the list shows makes it current.
    ASSERT_TRUE(Choose(W::kStyleDropDown, ItemIndex(W::kStyleDropDown, "Fix Runts")));
    EXPECT_EQ(CurrentStyle()->GetName().GetString(), kFixRunts);
}

// Two styles may show one name (a starter style's translated key and a style named so where the key reads
// otherwise): the list holds both, and choosing either item makes that very style current.
TEST_F(ShownNamesTest, ThePanelsStyleListChoosesTheStyleItLists) {
    ShowPanel();
    const UIDRef twin = AddStyle("Twin");
    InterfacePtr<IVessaStyle>(twin, UseDefaultIID())->SetName(PMString("Fix Runts"));
    const UIDRef starter = StyleNamed(kFixRunts);
    ASSERT_EQ(Facade()->SetCurrentStyle(UIDRef(fDB, ::GetUID(DocWorkspace().get())), starter.GetUID()), kSuccess);
    const std::vector<std::string> items = ShownItems(W::kStyleDropDown);
    const auto first = std::find(items.begin(), items.end(), "Fix Runts");
    ASSERT_NE(first, items.end());
    ASSERT_TRUE(first + 1 != items.end() && first[1] == "Fix Runts") << "both listed";
    const int32 index = static_cast<int32>(first - items.begin());
    InterfacePtr<IDropDownListController> list(Widget(W::kStyleDropDown), UseDefaultIID());
    for (const auto& [item, style] : {std::pair{index + 1, twin}, std::pair{index, starter}}) {
        SCOPED_TRACE(item);
        ASSERT_TRUE(Choose(W::kStyleDropDown, item));
        EXPECT_EQ(::GetUID(CurrentStyle().get()), style.GetUID());
        EXPECT_EQ(list->GetSelected(), item) << "the list shows the style chosen";
    }
}

// One name look-up on every road a style's name comes in by: a script renaming or duplicating a style, a
// description declaring one, the style dialog naming a new one or renaming one. A name another style shows (the
// starter style "Fix Runts", stored as its key) is that style's; a name that differs only in case is another
// name, as style names are in layout programs.
TEST_F(ShownNamesTest, EveryRoadFindsAStyleByItsStoredAndItsShownName) {
    struct Name {
        const char* label;
        const char* name;
        bool taken;  // names the starter style "Fix Runts"
    };
    const Name names[] = {{"shown", "Fix Runts", true},
                          {"stored", kFixRunts, true},
                          {"case", "fix runts", false},
                          {"free", "Loose", false}};
    // Each road names a style `name` (refused as taken when `taken`) and answers whether it made or renamed a
    // style under that name.
    struct Road {
        const char* label;
        std::function<bool(ShownNamesTest&, const char*, bool)> go;
    };
    const auto scriptStyle = [](ShownNamesTest& t) {
        InterfacePtr<IScript> doc(t.fDB, t.fDB->GetRootUID(), IID_ISCRIPT);
        return ScriptObject(ScriptObject(doc.get()).Create("tfsy").value);
    };
    const Road roads[] = {
        {"script rename",
         [&](ShownNamesTest& t, const char* name, bool) {
             const ScriptResult r = scriptStyle(t).Put("pnam", ScriptData::FromString(name));
             if (!r.Succeeded()) {
                 EXPECT_EQ(r.code, kPellixStyleNameExistsError) << r.Message().GetString();
             }
             return r.Succeeded();
         }},
        {"script duplicate",
         [&](ShownNamesTest& t, const char* name, bool) {
             const ScriptResult r = scriptStyle(t).Call("dupe", Parameters({{"pnam", ScriptData::FromString(name)}}));
             if (!r.Succeeded()) {
                 EXPECT_EQ(r.code, kPellixStyleNameExistsError) << r.Message().GetString();
             }
             return r.Succeeded();
         }},
        {"description",
         [](ShownNamesTest& t, const char* name, bool) {
             t.Load(std::string(R"({"stories": {"s": ["Text."]}, "fittingStyles": {")") + name +
                    R"(": {"rules": [{"kind": "storyOverset", "attributes": ["tracking"]}]}}})");
             InterfacePtr<IVessaStyle> runts(t.StyleNamed(kFixRunts), UseDefaultIID());
             // The starter style's own rule is a runt rule; a declaration that names it replaces it.
             const bool replaced =
                 runts && runts->GetPellixRuleCount() == 1 &&
                 Utils<IPellixPrivateUtils>()->GetRuleClassID(
                     InterfacePtr<IPellixRule>(runts->QueryNthPellixRule(0)).get()) == kPellixRuleFixStoryOversetsBoss;
             return !replaced;
         }},
        {"dialog new",
         [](ShownNamesTest& t, const char* name, bool taken) {
             return t.NameInDialog(Mode::kNewStyle, UIDRef(), name, taken);
         }},
        {"dialog rename",
         [](ShownNamesTest& t, const char* name, bool taken) {
             return t.NameInDialog(Mode::kEditStyle, t.AddStyle("Mine"), name, taken);
         }},
    };
    for (const Road& road : roads)
        for (const Name& n : names) {
            SCOPED_TRACE(std::string(road.label) + ", " + n.label + " name");
            Load(kOneRunt);
            const int32 count = StyleCount();
            const bool made = road.go(*this, n.name, n.taken);
            EXPECT_EQ(made, !n.taken);
            InterfacePtr<IVessaStyleNameTable> table(DocWorkspace(), UseDefaultIID());
            // A taken name leaves one style that shows it, the starter style; a free one gives a style of its own.
            EXPECT_EQ(table->FindByName(PMString(n.name)) == StyleNamed(kFixRunts).GetUID(), n.taken);
            if (n.taken) {
                EXPECT_LE(StyleCount(), count + 1) << "a script's style is made before it is named";
            }
            if (!made && road.label == std::string("dialog new")) {
                EXPECT_EQ(StyleCount(), count);
            }
        }
}

}  // namespace
}  // namespace corvane::test

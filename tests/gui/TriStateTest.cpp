// The tri-state values the plug-in's dialogs write and read are the host's numbers: unselected 0, selected 1,
// mixed 2. Each row reads the raw number of one place where the plug-in sets a state, and a box left mixed is
// read as off.
#include "PanelTestSupport.h"

#include "app/IApplication.h"
#include "app/ISession.h"
#include "ui/IDialog.h"
#include "ui/Robot.h"

#include <cstdio>
#include <functional>

namespace corvane::test {
namespace {

namespace P = PrefsWidgets;
namespace L = LoadStyleWidgets;

class TriStateTest : public PanelTest {
public:
    void SetUp() override { Load(kOneRunt); }

    // The raw number of a widget's tri-state value in the top dialog; -1 when it has none.
    int32 State(WidgetID id) const {
        InterfacePtr<ITriStateControlData> state(robot.Find(id), UseDefaultIID());
        return state ? static_cast<int32>(state->GetState()) : -1;
    }
    // The load-styles dialog keeps the user's choice on itself.
    int32 Choice() const {
        IDialog* dialog = robot.TopDialog();
        InterfacePtr<ITriStateControlData> state(dialog ? dialog->GetDialogPanel() : nullptr, UseDefaultIID());
        return state ? static_cast<int32>(state->GetState()) : -1;
    }

    host::ui::Robot robot{[](const std::string& problem) { ADD_FAILURE() << problem; }};
};

TEST_F(TriStateTest, EveryPlaceWritesUnselectedZeroSelectedOneAndMixedTwo) {
    Prefs()->SetWidowsAndOrphansIndexesEnabled(kFalse);
    // A document to load styles from.
    const std::string source = ::testing::TempDir() + "/tri-state-source.cvd";
    {
        host::desc::Built built;
        ASSERT_EQ(host::desc::Read(kOneRunt, &built), kSuccess);
        InterfacePtr<IApplication> app(GetExecutionContextSession(), UseDefaultIID());
        InterfacePtr<IDocument> document(built.document, UseDefaultIID());
        ASSERT_EQ(app->SaveDocumentAs(document, source), kSuccess);
        ASSERT_EQ(app->CloseDocument(document), kSuccess);
    }
    enum Where { kPreferences, kLoadStyles };
    struct Case {
        const char* name;
        Where where;
        std::function<int32(TriStateTest&)> read;  // acts in the open dialog, then reads a raw state
        int32 expected;
    };
    const Case cases[] = {
        {"a search option that is on", kPreferences, [](auto& t) { return t.State(P::kWidowsOrphansParagraphs); }, 1},
        {"a search option that is off", kPreferences, [](auto& t) { return t.State(P::kWidowsOrphansIndexes); }, 0},
        {"the runt measure not chosen", kPreferences, [](auto& t) { return t.State(P::kRuntsInPercent); }, 0},
        {"the runt measure the click turned off", kPreferences,
         [](auto& t) {
             EXPECT_TRUE(t.robot.SetChecked(P::kRuntsInPercent, true));
             return t.State(P::kRuntsInCharacters);
         },
         0},
        {"the runt measure clicked", kPreferences,
         [](auto& t) {
             EXPECT_TRUE(t.robot.SetChecked(P::kRuntsInPercent, true));
             return t.State(P::kRuntsInPercent);
         },
         1},
        {"the load choice before any click: keeping both", kLoadStyles, [](auto& t) { return t.Choice(); }, 1},
        {"the load choice keeping both", kLoadStyles,
         [](auto& t) {
             EXPECT_TRUE(t.robot.SetChecked(L::kKeepBoth, true));
             return t.Choice();
         },
         1},
        {"the load choice overwriting", kLoadStyles,
         [](auto& t) {
             EXPECT_TRUE(t.robot.SetChecked(L::kOverwrite, true));
             return t.Choice();
         },
         0},
        {"the radio the other click turned off", kLoadStyles,
         [](auto& t) {
             EXPECT_TRUE(t.robot.SetChecked(L::kKeepBoth, true));
             EXPECT_TRUE(t.robot.SetChecked(L::kOverwrite, true));
             return t.State(L::kKeepBoth);
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int32 read = -1;
        robot.ExpectDialog([&](IDialog*) {
            read = c.read(*this);
            EXPECT_TRUE(robot.Cancel());
        });
        if (c.where == kPreferences) {
            ASSERT_TRUE(robot.MenuAction(kPreferencesActionID));
        } else {
            robot.ExpectFileChoice(source);
            ASSERT_TRUE(robot.MenuAction(kLoadStylesActionID));
        }
        EXPECT_EQ(read, c.expected);
    }
    std::remove(source.c_str());
}

// Only a selected box turns its option on: a box left mixed is read as off, like an unselected one.
TEST_F(TriStateTest, ABoxLeftMixedIsReadAsOff) {
    const std::pair<int32, bool16> cases[] = {{0, kFalse}, {1, kTrue}, {2, kFalse}};
    for (auto [state, stored] : cases) {
        SCOPED_TRACE(state);
        Prefs()->SetWidowsAndOrphansIndexesEnabled(!stored);
        robot.ExpectDialog([&](IDialog*) {
            InterfacePtr<ITriStateControlData> box(robot.Find(P::kWidowsOrphansIndexes), UseDefaultIID());
            ASSERT_TRUE(box);
            box->SetState(static_cast<ITriStateControlData::TriState>(state), kTrue, kFalse);
            EXPECT_TRUE(robot.OK());
        });
        ASSERT_TRUE(robot.MenuAction(kPreferencesActionID));
        EXPECT_EQ(Prefs()->GetWidowsAndOrphansIndexesEnabled(), stored);
    }
}

}  // namespace
}  // namespace corvane::test

#include "ModelTestSupport.h"

#include "model/interfaces/IVessaStyle.h"
#include "model/interfaces/IVessaStyleNameTable.h"

#include "app/AppIDs.h"
#include "cmd/ICommand.h"
#include "support/TestObjects.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

namespace {

// A workspace in a database of its own with three named styles A, B and C (not yet in its table).
class StyleNameTableTest : public corvane::test::ModelDataBaseTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(fTable);
        for (const char* name : {"A", "B", "C"}) {
            auto style = NewObject<IVessaStyle>(kVessaStyleBoss);
            style->SetName(name);
            fStyles.push_back(::GetUID(style));
        }
        fDB->SetModified(kFalse);
    }
    void AddAll() {
        for (UID s : fStyles) fTable->AddStyle(s);
    }
    UID A() const { return fStyles[0]; }
    UID B() const { return fStyles[1]; }
    UID C() const { return fStyles[2]; }

    InterfacePtr<IVessaStyleNameTable> fTable = NewObject<IVessaStyleNameTable>(kWorkspaceBoss);
    std::vector<UID> fStyles;
};

TEST_F(StyleNameTableTest, AddedStyleBecomesCurrentAndInvalidUIDsAreIgnored) {
    EXPECT_EQ(fTable->GetNumStyles(), 0);
    EXPECT_FALSE(fTable->GetCurrentStyle().IsValid());
    fTable->AddStyle(kInvalidUID);
    EXPECT_EQ(fTable->GetNumStyles(), 0);
    EXPECT_FALSE(fDB->IsModified());
    AddAll();
    EXPECT_EQ(fTable->GetNumStyles(), 3);
    EXPECT_EQ(fTable->GetCurrentStyle(), C());
    EXPECT_EQ(fTable->GetNthStyle(1), B());
    for (int32 outside : {-1, 3}) EXPECT_FALSE(fTable->GetNthStyle(outside).IsValid());
    EXPECT_FALSE(fTable->GetRootStyle().IsValid());
    EXPECT_TRUE(fTable->IsStyleInTable(A()));
}

struct RemoveCase {
    const char* name;
    int current;       // index of the current style before the removal
    int removed;       // index of the removed style
    int currentAfter;  // index in the original list of the current style after, -1 none
};
void PrintTo(const RemoveCase& c, std::ostream* os) { *os << c.name; }

class RemoveStyleTest : public StyleNameTableTest, public ::testing::WithParamInterface<RemoveCase> {};

// Removing the current style hands the role to the last remaining entry; other removals leave it.
TEST_P(RemoveStyleTest, CurrentStyleFollowsTheRemoval) {
    const RemoveCase& c = GetParam();
    AddAll();
    fTable->SetCurrentStyle(fStyles[size_t(c.current)]);
    fTable->RemoveStyle(fStyles[size_t(c.removed)]);
    EXPECT_EQ(fTable->GetNumStyles(), 2);
    EXPECT_FALSE(fTable->IsStyleInTable(fStyles[size_t(c.removed)]));
    EXPECT_EQ(fTable->GetCurrentStyle(), c.currentAfter < 0 ? kInvalidUID : fStyles[size_t(c.currentAfter)]);
}

INSTANTIATE_TEST_SUITE_P(Cases, RemoveStyleTest,
                         ::testing::Values(RemoveCase{"middle_current", 1, 1, 2}, RemoveCase{"first_current", 0, 0, 2},
                                           RemoveCase{"other_removed", 0, 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StyleNameTableTest, RemovingTheOnlyOrAnUnknownStyle) {
    fTable->AddStyle(A());
    fDB->SetModified(kFalse);
    fTable->RemoveStyle(B());
    EXPECT_TRUE(fDB->IsModified());  // marked even though nothing changed
    EXPECT_EQ(fTable->GetNumStyles(), 1);
    fTable->RemoveStyle(A());
    EXPECT_EQ(fTable->GetNumStyles(), 0);
    EXPECT_FALSE(fTable->GetCurrentStyle().IsValid());
}

TEST_F(StyleNameTableTest, FindsByNameCaseSensitivelyTheFirstAdded) {
    AddAll();
    InterfacePtr<IVessaStyle> c(fDB.get(), C(), UseDefaultIID());
    c->SetName("A");
    EXPECT_EQ(fTable->FindByName("A"), A());
    EXPECT_FALSE(fTable->FindByName("a").IsValid());
    EXPECT_EQ(fTable->FindByName("B"), B());
    EXPECT_FALSE(fTable->FindByName("Z").IsValid());
}

// A style stored as a localisation key (as the starter styles are) is found by that key and by the name it shows;
// a style stored under the very name asked for comes first, wherever it stands; case still counts.
TEST_F(StyleNameTableTest, FindsByTheStoredNameFirstThenByTheNameAStyleShows) {
    constexpr const char* kKey = "0xBA400kFixWidowsPellixStyleStringKey";
    PMString shown(kKey);
    shown.Translate();
    ASSERT_NE(shown.GetString(), kKey) << "the model's string table gives the key its text";
    AddAll();
    InterfacePtr<IVessaStyle> a(fDB.get(), A(), UseDefaultIID()), c(fDB.get(), C(), UseDefaultIID());
    a->SetName(kKey);
    EXPECT_EQ(fTable->FindByName(kKey), A());
    EXPECT_EQ(fTable->FindByName(shown), A());
    EXPECT_EQ(fTable->FindByName(PMString(shown.GetString())), A()) << "a plain text, as typed";
    EXPECT_FALSE(fTable->FindByName("fix runts").IsValid());
    c->SetName(shown.GetString());  // a style stored under the shown text, after the one stored as the key
    EXPECT_EQ(fTable->FindByName(shown), C());
    EXPECT_EQ(fTable->FindByName(kKey), A());
}

// Look-ups follow every way a name or an entry changes, each made by a command with look-ups between them:
// renames (to a name another style holds as well), removal, a style deleted behind the table's back, a style
// added; then every step is undone, and redone, in turn, each state answering as it did.
TEST_F(StyleNameTableTest, FindsByNameThroughEveryChangeItsUndoAndItsRedo) {
    AddAll();
    UID d;
    auto rename = [&](UID style, const char* name) {
        return [this, style, name] { InterfacePtr<IVessaStyle>(fDB.get(), style, UseDefaultIID())->SetName(name); };
    };
    struct Step {
        std::function<void()> change;
        std::map<std::string, UID*> finds;  // after the step: each name and the style it finds (nil: none)
    };
    UID a = A(), b = B(), c = C();
    const std::vector<Step> steps = {
        {rename(a, "X"), {{"X", &a}, {"A", nullptr}, {"B", &b}}},
        {rename(b, "X"), {{"X", &a}, {"B", nullptr}}},
        {[&] { fTable->RemoveStyle(a); }, {{"X", &b}}},
        {rename(c, "A"), {{"A", &c}, {"C", nullptr}, {"X", &b}}},
        {[&] { ASSERT_EQ(fDB->DeleteUID(b), kSuccess); }, {{"X", nullptr}, {"A", &c}}},
        {[&] {
             auto made = NewObject<IVessaStyle>(kVessaStyleBoss);
             made->SetName("X");
             d = ::GetUID(made);
             fTable->AddStyle(d);
         },
         {{"X", &d}, {"A", &c}}},
    };
    const std::map<std::string, UID*> before = {{"A", &a}, {"B", &b}, {"C", &c}, {"X", nullptr}};
    auto expect = [&](const std::map<std::string, UID*>& finds, size_t at) {
        for (const auto& [name, style] : finds)
            EXPECT_EQ(fTable->FindByName(PMString(name)), style ? *style : kInvalidUID)
                << "after step " << at << ", " << name;
    };
    // Each state answers every name any step asks about: what a step does not name stays as the one before.
    std::vector<std::map<std::string, UID*>> states = {before};
    for (const Step& step : steps) {
        std::map<std::string, UID*> state = states.back();
        for (const auto& [name, style] : step.finds) state[name] = style;
        states.push_back(state);
    }
    expect(states[0], 0);
    for (size_t i = 0; i < steps.size(); ++i) {
        ASSERT_EQ(
            TestObjects::RunCommand(UIDRef(fDB.get(), ::GetUID(fTable)), [&](const UIDList&) { steps[i].change(); }),
            kSuccess);
        expect(states[i + 1], i + 1);
    }
    for (size_t i = steps.size(); i > 0; --i) {
        ASSERT_EQ(CmdUtils::Undo(), kSuccess);
        expect(states[i - 1], i - 1);
    }
    for (size_t i = 0; i < steps.size(); ++i) {
        ASSERT_EQ(CmdUtils::Redo(), kSuccess);
        expect(states[i + 1], i + 1);
    }
}

// The layout: count, then each entry's style (owned) and number, then the current style.
TEST_F(StyleNameTableTest, StreamLayoutIsPinned) {
    fTable->AddStyle(A());
    fTable->AddStyle(B());
    fTable->SetCurrentStyle(A());
    const auto expected = corvane::test::StreamBuilder()
                              .Int32(2)
                              .Int32(int32(A().Get()))
                              .Int32(0)
                              .Int32(int32(B().Get()))
                              .Int32(0)
                              .Int32(int32(A().Get()))
                              .Bytes();
    EXPECT_EQ(corvane::test::WriteImpl(fTable, kVessaStyleNameTableImpl), expected);

    auto copy = NewObject<IVessaStyleNameTable>(kWorkspaceBoss);
    ASSERT_EQ(corvane::test::ReadImpl(copy, kVessaStyleNameTableImpl, expected), kSuccess);
    EXPECT_EQ(copy->GetNumStyles(), 2);
    EXPECT_EQ(copy->GetNthStyle(1), B());
    EXPECT_EQ(copy->GetCurrentStyle(), A());
}

TEST_F(StyleNameTableTest, DamagedStreamsAreRefusedAndLeaveNoEntries) {
    AddAll();
    const auto whole = corvane::test::WriteImpl(fTable, kVessaStyleNameTableImpl);
    for (const auto& cut : corvane::test::Truncations(whole)) {
        auto copy = NewObject<IVessaStyleNameTable>(kWorkspaceBoss);
        EXPECT_EQ(corvane::test::ReadImpl(copy, kVessaStyleNameTableImpl, cut), kCorruptDataError) << cut.size();
        EXPECT_EQ(copy->GetNumStyles(), 0);
    }
    // A count far beyond what the stream holds is refused before anything is allocated.
    auto huge = corvane::test::StreamBuilder().Int32(0x7FFFFFFF).Int32(1).Bytes();
    auto copy = NewObject<IVessaStyleNameTable>(kWorkspaceBoss);
    EXPECT_EQ(corvane::test::ReadImpl(copy, kVessaStyleNameTableImpl, huge), kCorruptDataError);
}

// Every change is undone with the command that made it.
TEST_F(StyleNameTableTest, ChangesAreUndoneWithTheirCommand) {
    fTable->AddStyle(A());
    ASSERT_EQ(TestObjects::RunCommand(UIDRef(fDB.get(), ::GetUID(fTable)),
                                      [&](const UIDList&) {
                                          fTable->AddStyle(B());
                                          fTable->RemoveStyle(A());
                                          fTable->ClearTable();
                                      }),
              kSuccess);
    EXPECT_EQ(fTable->GetNumStyles(), 0);
    ASSERT_EQ(CmdUtils::Undo(), kSuccess);
    EXPECT_EQ(fTable->GetNumStyles(), 1);
    EXPECT_EQ(fTable->GetNthStyle(0), A());
    EXPECT_EQ(fTable->GetCurrentStyle(), A());
}

}  // namespace

/*
 * Tests the pellix model's two modify commands and its error strings, running each command through
 * CmdUtils against the session database's root workspace. A RecordingObserver boss registered here
 * can be attached to the workspace subject by a test, and it appends each change and protocol pair
 * it is told of, so the test can compare the whole notification list after processing. NewCommand
 * creates a command, gives it its item list and returns the requested data interface of that same
 * command, which the test fills before processing. TearDown detaches the observer from both
 * protocols the tests attach it to.
 */
#include "ModelTestSupport.h"

#include "model/interfaces/IPellixPreferences.h"
#include "model/interfaces/IPellixRule.h"
#include "model/interfaces/IPellixRuleData.h"

#include "cmd/ICommand.h"
#include "notify/ISubject.h"
#include "objmodel/CPMUnknown.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// The boss and implementation IDs share one value; HOST_CLASS below binds the boss to the
// implementation under IID_IOBSERVER, which is what lets CreateObject in SetUp build it.
constexpr ClassID kRecordingObserverBoss{0x7F050001};
constexpr ImplementationID kRecordingObserverImpl{0x7F050001};

// Records the changes it hears of.
class RecordingObserver final : public CPMUnknown<IObserver> {
public:
    explicit RecordingObserver(IPMUnknown* boss) : CPMUnknown<IObserver>(boss) {}
    // The subject and the extra data pointer are ignored; only the change class and the protocol
    // are kept, in arrival order.
    void Update(const ClassID& theChange, ISubject*, const PMIID& protocol, void*) override {
        heard.emplace_back(theChange, protocol);
    }
    std::vector<std::pair<ClassID, PMIID>> heard;
};
CREATE_PMINTERFACE(RecordingObserver, kRecordingObserverImpl);
HOST_CLASS(
    {kRecordingObserverBoss, kInvalidClass, {{IID_IOBSERVER, kRecordingObserverImpl}}, "kRecordingObserverBoss"});

class ModelCommandTest : public corvane::test::ModelSessionTest {
protected:
    void SetUp() override {
        // Member initialisers have already run at this point, so fSubject and fPrefs are checked
        // here together with the new observer.
        fObserver.reset(static_cast<IObserver*>(CreateObject(kRecordingObserverBoss, IID_IOBSERVER)));
        ASSERT_TRUE(fObserver && fSubject && fPrefs);
    }
    void TearDown() override {
        // Each test attaches to at most one of these two protocols; detaching both keeps the
        // observer off the workspace subject after any test.
        fSubject->DetachObserver(fObserver, IID_IPELLIXRULE);
        fSubject->DetachObserver(fObserver, PMIID(0x244));
    }

    // The cast holds because fObserver is only ever made from kRecordingObserverBoss in SetUp.
    std::vector<std::pair<ClassID, PMIID>>& Heard() { return static_cast<RecordingObserver*>(fObserver.get())->heard; }

    template <class I>
    InterfacePtr<I> NewCommand(ClassID cls, const UIDList& items) {
        // If creation fails, no item list is set; the tests that use the result right away check
        // it first with ASSERT_TRUE.
        InterfacePtr<ICommand> cmd(CmdUtils::CreateCommand(cls));
        if (cmd) cmd->SetItemList(items);
        return InterfacePtr<I>(cmd, UseDefaultIID());
    }

    // Members initialise in declaration order: fDB first, then fWorkspace from its root UID
    // (kInvalidUID without a database), then the subject and preferences queried on that
    // workspace.
    IDataBase* fDB = fSession.SessionDataBase();
    UIDRef fWorkspace{fDB, fDB ? fDB->GetRootUID() : kInvalidUID};
    InterfacePtr<ISubject> fSubject{fWorkspace, UseDefaultIID()};
    InterfacePtr<IPellixPreferences> fPrefs{fWorkspace, UseDefaultIID()};
    InterfacePtr<IObserver> fObserver;
};

TEST_F(ModelCommandTest, ModifyRuleDataSetsTheCarriedKeysOnlyAndNotifies) {
    // The rule is made straight in the database, outside any command, with two option keys, so
    // what the command changes can be told apart from what it leaves.
    const UID ruleUID = fDB->NewUID(kPellixRuleFitParagraphToExactLineCountBoss);
    InterfacePtr<IPellixRuleData> options(fDB, ruleUID, UseDefaultIID());
    options->SetData("line_count", ScriptData::FromInt32(4));
    options->SetData("runts_characters", ScriptData::FromReal(6));
    fSubject->AttachObserver(fObserver, IID_IPELLIXRULE);

    // The item list holds the rule alone, and only line_count is set on the command's data.
    auto data = NewCommand<IPellixRuleData>(kModifyPellixRuleDataCmdBoss, UIDList(fDB, ruleUID));
    ASSERT_TRUE(data);
    data->SetData("line_count", ScriptData::FromInt32(7));
    InterfacePtr<ICommand> cmd(data, UseDefaultIID());
    // The name is compared as a string key, not as translated text.
    EXPECT_EQ(cmd->GetName().GetKey(), "0xBA400kModifyPellixRuleDataCmdNameKey");
    EXPECT_EQ(CmdUtils::ProcessCommand(cmd), kSuccess);

    ScriptData out;
    options->GetData("line_count", ScriptData(), out, nullptr);
    EXPECT_EQ(out, ScriptData::FromInt32(7));
    // runts_characters was not carried by the command and must still exist afterwards.
    EXPECT_TRUE(options->KeyExists("runts_characters"));
    // Exactly one notification is expected, with the command's class as the change and
    // IID_IPELLIXRULE as the protocol.
    EXPECT_EQ(Heard(), (std::vector<std::pair<ClassID, PMIID>>{{kModifyPellixRuleDataCmdBoss, IID_IPELLIXRULE}}));

    // Undo brings the old value back.
    ASSERT_EQ(CmdUtils::Undo(), kSuccess);
    options->GetData("line_count", ScriptData(), out, nullptr);
    EXPECT_EQ(out, ScriptData::FromInt32(4));
}

TEST_F(ModelCommandTest, ModifyRuleDataWithoutARuleFails) {
    // Two targets with no rule in them: an empty list, and the workspace root, which is not a
    // rule.
    for (const UIDList& items : {UIDList(), UIDList(fDB, fDB->GetRootUID())}) {
        auto data = NewCommand<IPellixRuleData>(kModifyPellixRuleDataCmdBoss, items);
        data->SetData("line_count", ScriptData::FromInt32(7));
        EXPECT_EQ(CmdUtils::ProcessCommand(InterfacePtr<ICommand>(data, UseDefaultIID())),
                  kPellixModifyRuleDataFailedError);
        // The failing command leaves the global error code set; clearing it lets the next
        // iteration and later tests start from kSuccess.
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    }
}

TEST_F(ModelCommandTest, ModifyPreferencesCopiesAllButTheIncludeSwitchesAndNotifiesTwice) {
    // Attached only for this protocol, so the recording holds just the preference notifications.
    fSubject->AttachObserver(fObserver, PMIID(0x244));
    auto data = NewCommand<IPellixPreferences>(kModifyPellixPrefsCmdBoss, UIDList(fWorkspace));
    ASSERT_TRUE(data);
    data->SetSearchScope(1);
    data->SetMinimumRiverLength(9);
    data->SetCopyfitMaximumGlyphScaling(7);
    data->SetShouldHilightKeepViolations(1);
    data->SetHighlightWSRColor(UID(77));
    data->SetWidowsAndOrphansTablesEnabled(0);
    // Among the values set here, the include-tables switch is the only one the test name says the
    // command does not copy.
    data->setIsIncludeTables(1);  // stores 0: not copied
    EXPECT_EQ(CmdUtils::ProcessCommand(InterfacePtr<ICommand>(data, UseDefaultIID())), kSuccess);

    EXPECT_EQ(fPrefs->GetSearchScope(), 1);
    EXPECT_EQ(fPrefs->GetMinimumRiverLength(), 9);
    EXPECT_EQ(fPrefs->GetCopyfitMaximumGlyphScaling(), 7);
    EXPECT_TRUE(fPrefs->GetShouldHilightKeepViolations());
    EXPECT_EQ(fPrefs->GetHighlightWSRColor(), UID(77));
    EXPECT_FALSE(fPrefs->GetWidowsAndOrphansTablesEnabled());
    EXPECT_EQ(fPrefs->getStatusOfIsIncludeTables(), 1);
    // One processed command is expected to notify twice, both times with the same change and
    // protocol.
    EXPECT_EQ(Heard(), (std::vector<std::pair<ClassID, PMIID>>(2, {kModifyPellixPrefsCmdBoss, PMIID(0x244)})));
}

TEST_F(ModelCommandTest, AbortedPreferenceChangesLeaveNothing) {
    // No fixed slider limit is asserted, so the current one is kept and the command sets it
    // relative to that.
    const PMReal limit = fPrefs->GetCopyfitSliderLimit();
    ICommandSequence* seq = CmdUtils::BeginAbortableCmdSeq();
    auto data = NewCommand<IPellixPreferences>(kModifyPellixPrefsCmdBoss, UIDList(fWorkspace));
    data->SetSearchScope(4);
    data->SetMinimumRiverLength(12);
    data->SetCopyfitSliderLimit(limit + 3);
    ASSERT_EQ(CmdUtils::ProcessCommand(InterfacePtr<ICommand>(data, UseDefaultIID())), kSuccess);
    // Aborting the sequence rolls back the command processed inside it, even though that command
    // returned kSuccess.
    CmdUtils::AbortCommandSequence(seq);
    // 2 and 3 are the values the workspace held before the sequence, not the 4 and 12 the command
    // set.
    EXPECT_EQ(fPrefs->GetSearchScope(), 2);
    EXPECT_EQ(fPrefs->GetMinimumRiverLength(), 3);
    EXPECT_EQ(fPrefs->GetCopyfitSliderLimit(), limit);
}

TEST_F(ModelCommandTest, ModifyPreferencesWithoutATargetFails) {
    // The new style UID is a real object, but it is not the workspace that holds the preferences.
    for (const UIDList& items : {UIDList(), UIDList(fDB, fDB->NewUID(kVessaStyleBoss))}) {
        auto data = NewCommand<IPellixPreferences>(kModifyPellixPrefsCmdBoss, items);
        EXPECT_EQ(CmdUtils::ProcessCommand(InterfacePtr<ICommand>(data, UseDefaultIID())),
                  kPellixModifyPrefsFailedError);
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    }
}

TEST_F(ModelCommandTest, ErrorCodesHaveTheirTexts) {
    // Each error code maps to a fixed English text.
    EXPECT_EQ(ErrorUtils::PMGetErrorString(kPellixDuplicateRuleError),
              PMString("An equal rule is already in the fitting style."));
    EXPECT_EQ(ErrorUtils::PMGetErrorString(kPellixFinishedSearchingStory),
              PMString("The end of the story was reached."));
}

}  // namespace

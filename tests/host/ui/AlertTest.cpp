// Alerts: the presenter shows them and answers; the message and the buttons are translated; the answer is
// always a button that exists.
#include "ui/CAlert.h"

#include "base/StringTable.h"
#include "support/HostSession.h"
#include "support/ScriptedAlerts.h"

#include <gtest/gtest.h>

namespace {

// The script answers the question with button 2, although the default is 1. The warning is shown
// with a single button.
TEST(Alert, AScriptAnswersModalAlertsWithTheButtonItChooses) {
    ScriptedAlerts alerts;
    alerts.Expect(CAlert::kQuestion, "Continue", 2);
    alerts.Expect(CAlert::kWarning, "Careful");
    EXPECT_EQ(CAlert::ModalAlert(PMString("Continue from the start?"), PMString("Yes"), PMString("No"), PMString(), 1),
              2);
    CAlert::WarningAlert(PMString("Careful."));
    ASSERT_EQ(alerts.Shown().size(), 2u);
    EXPECT_EQ(alerts.Shown()[0].buttons.size(), 2u);
    EXPECT_EQ(alerts.Shown()[1].buttons.size(), 1u) << "one OK button";
}

// Answers every alert with a fixed button number.
class FixedAnswer final : public IAlertPresenter {
public:
    // Installs itself as the presenter on construction and keeps the one it replaced, so instances
    // created and destroyed in turn always put the previous presenter back.
    explicit FixedAnswer(int16 answer) : fAnswer(answer), fPrevious(AlertPresenter::Set(this)) {}
    ~FixedAnswer() override { (void)AlertPresenter::Set(fPrevious); }
    int16 Present(const AlertRequest& request) override {
        // The request is kept so a test can check the kind, message, buttons and default that
        // reached the presenter.
        last = request;
        return fAnswer;
    }
    AlertRequest last;

private:
    int16 fAnswer;
    IAlertPresenter* fPrevious;
};

// With buttons Yes and No, the answers 0, 3 and -1 name no existing button, so ModalAlert returns
// the default, 2.
TEST(Alert, AnAnswerOutsideTheButtonsIsTheDefaultButton) {
    for (int16 answer : {0, 3, -1}) {
        // Each loop presenter is destroyed at the end of its pass, restoring the previous one
        // before the next is installed.
        FixedAnswer presenter(answer);
        EXPECT_EQ(CAlert::ModalAlert(PMString("?"), PMString("Yes"), PMString("No"), PMString(), 2), 2) << answer;
    }
    // Answer 0 is out of range and default 7 names no button either, so the result is 1, and the
    // request itself already carries 1 as its default.
    FixedAnswer presenter(0);
    EXPECT_EQ(CAlert::ModalAlert(PMString("?"), PMString("Yes"), PMString("No"), PMString(), 7), 1)
        << "a default that names no button is button 1";
    EXPECT_EQ(presenter.last.defaultButton, 1);
}

TEST(Alert, MessagesAndButtonsAreTranslatedOnceAndKeepTheirKeys) {
    static const StringTableEntry kTable[] = {{"0x7F0A0000kAlertTestKey", "Translated message"}};
    static const int kOwner = 0;
    // The address of kOwner tags the table, so RemoveOwner at the end takes away exactly this one
    // entry and no other test sees it.
    StringTables::Add(kTable, 1, &kOwner);
    FixedAnswer presenter(1);
    CAlert::ErrorAlert(PMString("0x7F0A0000kAlertTestKey"));
    EXPECT_EQ(presenter.last.kind, CAlert::kError);
    EXPECT_EQ(presenter.last.message.GetString(), "Translated message");
    EXPECT_EQ(presenter.last.message.GetKey(), "0x7F0A0000kAlertTestKey");
    // The same key, marked not translatable, must bypass the table.
    PMString done("0x7F0A0000kAlertTestKey");
    done.SetTranslatable(kFalse);
    CAlert::InformationAlert(done);
    EXPECT_EQ(presenter.last.message.GetString(), "0x7F0A0000kAlertTestKey") << "not translatable: shown as it is";
    // All button texts are empty, yet the first button still gets the text "OK".
    EXPECT_EQ(CAlert::ModalAlert(PMString("m"), PMString(), PMString(), PMString(), 1), 1);
    EXPECT_EQ(presenter.last.buttons.at(0).GetString(), "OK") << "a first button without text";
    StringTables::RemoveOwner(&kOwner);
}

}  // namespace

namespace {

// Counts whether an alert was up while the presenter had it.
class Watching final : public IAlertPresenter {
public:
    // Swaps itself in as presenter and restores the previous one in its destructor, as FixedAnswer
    // does.
    Watching() : fPrevious(AlertPresenter::Set(this)) {}
    ~Watching() override { (void)AlertPresenter::Set(fPrevious); }
    int16 Present(const AlertRequest&) override {
        // The flag is read during Present, the only time the alert is reported as shown.
        shownWhilePresenting = CAlert::GetIsAlertShown();
        return 1;
    }
    bool16 shownWhilePresenting = kFalse;

private:
    IAlertPresenter* fPrevious;
};

TEST(Alert, AnAlertCountsAsShownOnlyWhileThePresenterHasIt) {
    EXPECT_FALSE(CAlert::GetIsAlertShown());
    Watching watching;
    CAlert::WarningAlert(PMString("?"));
    EXPECT_TRUE(watching.shownWhilePresenting);
    EXPECT_FALSE(CAlert::GetIsAlertShown());
}

// The fourth Expect argument ticks "don't show again". Ticked and cancelled remembers nothing. Not
// ticked but confirmed returns kConfirmed. Ticked and confirmed suppresses the alert, and later
// calls return kConfirmedAndSuppressed.
TEST(Alert, DontShowAgainIsRememberedPerAlertAcrossASessionRestart) {
    const int32 kID = 0x7F0A01, kOther = 0x7F0A02;
    {
        HostSession session;
        ScriptedAlerts alerts;
        alerts.Expect(CAlert::kWarning, "Remove?", 2, true);  // Cancel
        alerts.Expect(CAlert::kWarning, "Remove?", 1);
        alerts.Expect(CAlert::kWarning, "Remove?", 1, true);
        EXPECT_EQ(CAlert::WarningAlertWithDontShowAgain(PMString("Remove?"), kID), CAlert::kCancelled)
            << "ticked, but cancelled: remembered nothing";
        EXPECT_EQ(CAlert::WarningAlertWithDontShowAgain(PMString("Remove?"), kID), CAlert::kConfirmed);
        EXPECT_EQ(CAlert::WarningAlertWithDontShowAgain(PMString("Remove?"), kID), CAlert::kConfirmedAndSuppressed);
        ASSERT_EQ(alerts.Shown().size(), 3u);
        EXPECT_EQ(alerts.Shown()[0].alertID, kID);
        EXPECT_EQ(CAlert::WarningAlertWithDontShowAgain(PMString("Remove?"), kID), CAlert::kConfirmedAndSuppressed)
            << "not shown any more";
    }
    HostSession restarted;
    ScriptedAlerts alerts;
    // Only "Other" is scripted for the new session, so the suppressed alert must not be presented
    // again.
    alerts.Expect(CAlert::kWarning, "Other");
    EXPECT_EQ(CAlert::WarningAlertWithDontShowAgain(PMString("Remove?"), kID), CAlert::kConfirmedAndSuppressed)
        << "the next session still knows";
    EXPECT_EQ(CAlert::WarningAlertWithDontShowAgain(PMString("Other"), kOther), CAlert::kConfirmed)
        << "another alert is shown";
}

}  // namespace

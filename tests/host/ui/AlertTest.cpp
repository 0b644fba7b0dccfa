// Alerts: the presenter shows them and answers; the message and the buttons are translated; the answer is
// always a button that exists.
#include "ui/CAlert.h"

#include "base/StringTable.h"
#include "support/ScriptedAlerts.h"

#include <gtest/gtest.h>

namespace {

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
    explicit FixedAnswer(int16 answer) : fAnswer(answer), fPrevious(AlertPresenter::Set(this)) {}
    ~FixedAnswer() override { (void)AlertPresenter::Set(fPrevious); }
    int16 Present(const AlertRequest& request) override {
        last = request;
        return fAnswer;
    }
    AlertRequest last;

private:
    int16 fAnswer;
    IAlertPresenter* fPrevious;
};

TEST(Alert, AnAnswerOutsideTheButtonsIsTheDefaultButton) {
    for (int16 answer : {0, 3, -1}) {
        FixedAnswer presenter(answer);
        EXPECT_EQ(CAlert::ModalAlert(PMString("?"), PMString("Yes"), PMString("No"), PMString(), 2), 2) << answer;
    }
    FixedAnswer presenter(0);
    EXPECT_EQ(CAlert::ModalAlert(PMString("?"), PMString("Yes"), PMString("No"), PMString(), 7), 1)
        << "a default that names no button is button 1";
    EXPECT_EQ(presenter.last.defaultButton, 1);
}

TEST(Alert, MessagesAndButtonsAreTranslatedOnceAndKeepTheirKeys) {
    static const StringTableEntry kTable[] = {{"0x7F0A0000kAlertTestKey", "Translated message"}};
    static const int kOwner = 0;
    StringTables::Add(kTable, 1, &kOwner);
    FixedAnswer presenter(1);
    CAlert::ErrorAlert(PMString("0x7F0A0000kAlertTestKey"));
    EXPECT_EQ(presenter.last.kind, CAlert::kError);
    EXPECT_EQ(presenter.last.message.GetString(), "Translated message");
    EXPECT_EQ(presenter.last.message.GetKey(), "0x7F0A0000kAlertTestKey");
    PMString done("0x7F0A0000kAlertTestKey");
    done.SetTranslatable(kFalse);
    CAlert::InformationAlert(done);
    EXPECT_EQ(presenter.last.message.GetString(), "0x7F0A0000kAlertTestKey") << "not translatable: shown as it is";
    EXPECT_EQ(CAlert::ModalAlert(PMString("m"), PMString(), PMString(), PMString(), 1), 1);
    EXPECT_EQ(presenter.last.buttons.at(0).GetString(), "OK") << "a first button without text";
    StringTables::RemoveOwner(&kOwner);
}

}  // namespace

// The fixture of the widget-model tests: a session with the test plug-in of TestUIPlugIn.h, and a modal dialog
// runner answering from a script.
#pragma once

#include "TestUIPlugIn.h"
#include "support/HostSession.h"

#include "notify/Attachments.h"
#include "objmodel/Utils.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/IPanelMgr.h"
#include "ui/ModalDialogRunner.h"

#include <deque>
#include <functional>

#include <gtest/gtest.h>

namespace uitest {

class UITest : public ::testing::Test {
protected:
    UITest() {
        Log().clear();
        PanelForgetsToDetach() = false;
        PlugInThrows().clear();
        TreeItems() = {"alpha", "beta", "gamma"};
        EXPECT_EQ(corvane::test::AddPlugIn(&PlugIn()), &PlugIn());
    }
    ~UITest() override {
        host::app::Session::End();
        (void)host::objmodel::PlugInManager::UnloadPlugIn(kPlugInID);
    }

    static IPanelMgr* Panels() {
        Utils<IPanelMgr> panels;
        return panels.get();  // the utilities object holds it
    }
    // The test panel, shown.
    static IControlView* ShowPanel() {
        EXPECT_EQ(Panels()->ShowPanelByWidgetID(kPanel), kSuccess);
        return Panels()->GetPanelFromWidgetID(kPanel);
    }
    static IControlView* PanelWidget(WidgetID id) {
        IPanelControlData* panel = Panels()->GetPanelControlData(kPanel);
        return panel ? panel->FindWidget(id) : nullptr;
    }
    static IControlView* DialogWidget(IDialog* dialog, WidgetID id) {
        return dialog && dialog->GetDialogPanel() ? dialog->GetDialogPanel()->FindWidget(id) : nullptr;
    }
    // The log entries from `from` on.
    static std::vector<std::string> LogSince(size_t from) {
        return std::vector<std::string>(Log().begin() + static_cast<long>(std::min(from, Log().size())), Log().end());
    }

    HostSession session;
};

// Runs modal dialogs from a script: each opened modal dialog takes the next step; a dialog nobody expects fails
// the test and is cancelled.
class ScriptedDialogs final : public host::ui::IModalDialogRunner {
public:
    ScriptedDialogs() : fPrevious(host::ui::SetModalDialogRunner(this)) {}
    ~ScriptedDialogs() override {
        host::ui::SetModalDialogRunner(fPrevious);
        EXPECT_TRUE(fSteps.empty()) << fSteps.size() << " scripted dialogs were not opened";
    }
    void Expect(std::function<void(IDialog*)> step) { fSteps.push_back(std::move(step)); }
    void RunModal(IDialog* dialog) override {
        if (fSteps.empty()) {
            ADD_FAILURE() << "a modal dialog nobody expected";
            return;
        }
        auto step = std::move(fSteps.front());
        fSteps.pop_front();
        step(dialog);
    }

private:
    std::deque<std::function<void(IDialog*)>> fSteps;
    host::ui::IModalDialogRunner* fPrevious;
};

// Collects the observer problems reported while it lives (instead of failing the test).
class CollectedProblems {
public:
    CollectedProblems() : fPrevious(host::notify::SetProblemReporter(&Collect)) { Problems().clear(); }
    ~CollectedProblems() { (void)host::notify::SetProblemReporter(fPrevious); }
    static std::vector<std::string>& Problems() {
        static std::vector<std::string> p;
        return p;
    }

private:
    static void Collect(const std::string& problem) { Problems().push_back(problem); }
    host::notify::ProblemReporter fPrevious;
};

}  // namespace uitest

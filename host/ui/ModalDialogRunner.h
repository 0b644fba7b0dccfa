// Who runs a modal dialog (host internal): the desktop window runs it as a real dialog, the test driver from
// its script. Without a runner a modal dialog is closed at once as cancelled.
#pragma once

class IDialog;

namespace host::ui {

class IModalDialogRunner {
public:
    virtual ~IModalDialogRunner() = default;
    // Returns when the dialog has closed; a dialog still open afterwards is closed as cancelled.
    virtual void RunModal(IDialog* dialog) = 0;
};

// Replaces the runner (nil: none); returns the one it replaces. Not owned.
IModalDialogRunner* SetModalDialogRunner(IModalDialogRunner* runner);
IModalDialogRunner* GetModalDialogRunner();

}  // namespace host::ui

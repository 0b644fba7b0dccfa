// The window's Qt application: no exception leaves an event handler for Qt's event loop, which would end the
// program with the user's unsaved work. The window's own entry points run their work guarded and say what failed
// (WidgetPresenter, ActionMenus); this is the last guard, for an event whose handler let one through: it is shown
// as a failure of handling that event, and the event counts as not handled.
#pragma once

#include <QApplication>

namespace host::qtui {

class GuardedApplication final : public QApplication {
public:
    GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace host::qtui

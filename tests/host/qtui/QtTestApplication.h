// The test program's one Qt application, the window's own, on the offscreen platform: no test ever opens a window
// on a display.
#pragma once

#include "qtui/GuardedApplication.h"

#include <cstdlib>

inline QApplication& QtTestApplication() {
    static int argc = 1;
    static char name[] = "host_qtui_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* application = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        return new host::qtui::GuardedApplication(argc, argv);
    }();
    return *application;
}

// `corvane-host gui`: the desktop window over the running host session, or a snapshot of it drawn off screen.
#pragma once

#include "base/CoreTypes.h"
#include "qtui/MainWindow.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace host::qtui {

struct GuiRun {
    std::string document;  // opened at the start; empty for none
    // Off screen: the PNG to draw the window (or the panel or dialog below) into, then end; empty for the
    // interactive window.
    std::string snapshot;
    std::optional<uint32> panel;   // the widget ID of a panel to draw alone
    std::optional<uint32> dialog;  // the widget ID of the panel a dialog opens with, to draw that dialog
    // With `panel`: the detail level the panel is shown at, and widgets of the panel clicked, in order, before
    // it is drawn (alerts they raise take their default answers; dialogs they open are closed as cancelled).
    std::optional<int16> detailLevel;
    std::vector<uint32> clicks;
    // With `dialog`: set as the integer data (IIntData) of the dialog's panel before it opens, for a dialog that
    // opens on one of several things (the plug-in's edit-rule dialog: the rule of the current style, from 1).
    std::optional<int32> item;
    // With `item`: what the items of that dialog are (the current style and how many rules it has), for the
    // message when the dialog has no such item; empty when there is nothing to say.
    std::function<std::string()> describeItems;
    DocumentOpener open;
};

// Runs the window until it is closed, or draws the snapshot. 0 when done; 1, with `error`, when the document
// cannot be opened, the snapshot cannot be written, or there is no display for an interactive window (a display
// named that cannot be reached is said on stderr, and the program ends with 1: the toolkit cannot go on). The
// session must be running (with the plug-ins loaded) and the process must not have made a Qt application.
int RunGui(const GuiRun& run, std::string* error);

// Draws `widget` (a window, a panel, a dialog) as it shows, into a PNG file; false, with `error`, when the
// file cannot be written.
bool SaveSnapshot(QWidget* widget, const std::string& path, std::string* error);

}  // namespace host::qtui

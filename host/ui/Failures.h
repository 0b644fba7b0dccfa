// Failures the user is told of (host internal). An exception out of a plug-in (or the host) while the user
// interface handles the user's input or a change must not end the program with the user's work: it becomes an
// error alert saying what failed and why, and the window goes on taking input. Broadcasts catch what their
// observers throw (notify/ObserverFailure.h) and show it here; the window's entry points run their work guarded.
#pragma once

#include "notify/ObserverFailure.h"

#include <string>

class IControlView;
class IPMUnknown;

namespace host::ui {

// A widget as the user knows it: its text in quotes, then its ID ("\"Find >\" (widget 0x10ba33)"); the ID alone
// for a widget that shows no text.
std::string DescribeWidget(const IControlView* widget);
// A widget as above, anything else by its class ("an object of class 0x2202").
std::string DescribeObject(const IPMUnknown* object);
// Shows "<what> failed: <error>. The document stays open." as an error alert; never throws.
void ShowFailure(const std::string& what, const std::string& error) noexcept;

// Shows the exception being handled as a failure of `what()`. Call it only inside a catch handler.
template <class What>
void ShowCaughtFailure(const What& what) noexcept {
    std::string said = "An operation", error = "an unknown error";
    try {
        error = host::notify::DescribeCaughtException();
        said = what();
    } catch (...) {
        // Out of memory while describing it: the plain words stand.
    }
    ShowFailure(said, error);
}

// Runs `work`; an exception out of it is shown as a failure of `what()`.
template <class What, class Work>
void RunGuarded(const What& what, Work&& work) noexcept {
    try {
        work();
    } catch (...) {
        ShowCaughtFailure(what);
    }
}

}  // namespace host::ui

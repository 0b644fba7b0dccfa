// An observer that throws (host internal). A broadcast calls every observer attached, and an exception out of one
// must neither skip the others nor reach whoever made the change: a command would fail over a listener's fault,
// and a click in the window would carry it into the toolkit's event loop, which ends the program with the
// user's unsaved work. So the broadcast catches it and hands it to the failure handler: the user interface shows
// it as an alert, the standard handler writes it to standard error. The broadcast then goes on.
#pragma once

#include "base/CoreTypes.h"

#include <string>

class ISubject;
class IObserver;

namespace host::notify {

struct ObserverFailure {
    const IObserver* observer = nullptr;
    ISubject* subject = nullptr;  // what broadcast the change
    ClassID change;
    PMIID protocol;
    std::string error;  // what the exception says
};

using ObserverFailureHandler = void (*)(const ObserverFailure& failure);
// Replaces the handler (nil: the standard one); returns the one it replaces.
ObserverFailureHandler SetObserverFailureHandler(ObserverFailureHandler handler);

// What a caught exception says: a standard exception's what(), else that it was none. Call it only inside a
// catch handler.
std::string DescribeCaughtException();

}  // namespace host::notify

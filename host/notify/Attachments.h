// Attachments as a whole (host internal): who is attached where, and the report of attachments left behind.
//
// A subject destroyed while observers are attached, and an observer still attached when the panel or dialog
// that owns it closes, would crash a host whose subjects do not hold their observers. This host reports both
// to the problem reporter (tests fail on it; the programs write it to standard error) and then drops the
// attachments, so that nothing is left dangling.
#pragma once

#include "base/CoreTypes.h"

#include <string>

class ISubject;
class IObserver;

namespace host::notify {

// Receives each problem found; the standard one writes it to standard error.
using ProblemReporter = void (*)(const std::string& problem);
// Replaces the reporter (nil: the standard one); returns the one it replaces.
ProblemReporter SetProblemReporter(ProblemReporter reporter);
void ReportProblem(const std::string& problem);

// The number of attachments of an observer, over every subject and kind.
int32 CountAttachments(const IObserver* observer);
// The number of observers attached to a subject, over every protocol and kind.
int32 CountObservers(const ISubject* subject);
// Reports and removes every attachment of an observer that should have none any more; `owner` names it in
// the report (e.g. "the observer of widget 0x10ba00"). Returns how many there were.
int32 ReportAndDetachEverywhere(IObserver* observer, const std::string& owner);
// Reports and removes every observer still attached to a subject that is going away.
int32 ReportAndDetachAll(ISubject* subject, const std::string& owner);

}  // namespace host::notify

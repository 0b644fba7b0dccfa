// The JavaScript front end: runs a script (on the embedded Duktape engine) against the host's object model.
//
// Scripts see script objects as JavaScript objects. Each object type, property, collection, method and
// enumerator has the name its plug-in declares (ScriptResources.h): `app.fittingStyles`, `style.rules`,
// `story.findViolations(style)`. A property reads and writes through the dispatcher; a collection has `length`,
// `[n]`, `item(n)`, `toArray()` and `add(...)` (a new object, 'crel'); a method takes its parameters in their
// declared order, or as one object of named parameters. Every object also has `objectType` (its type's name),
// `isValid` (it still exists) and `equals(other)`. Enumerators are strings (their names). Reading a name an
// object does not have gives undefined, as in JavaScript; writing one is an error.
//
// A failed request throws an Error whose message is the request's error text, with `code` (the error code)
// and `lineNumber` (the line of the script that made it). The globals are `app`, `print(...)` (a line of
// output) and `scriptVersion` ("6.0").
#pragma once

#include "script/ScriptIDs.h"

#include <functional>
#include <string>

namespace host::script {

struct JavaScriptOutcome {
    bool succeeded = false;
    // When it failed: "FILE:LINE: message" (the line is left out when unknown).
    std::string error;
};

// Runs `source` (called `fileName` in messages) at scripting `version`; `print` gets each line the script
// prints (nil: standard output).
JavaScriptOutcome RunJavaScript(const std::string& source, const std::string& fileName, ScriptVersion version,
                                const std::function<void(const std::string&)>& print = nullptr);

}  // namespace host::script

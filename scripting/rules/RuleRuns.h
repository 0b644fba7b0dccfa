// Finding, fixing and removing tracked changes from scripts: the methods 'rtfv' (find violations), 'rtfx'
// (find and fix them) and 'rtfc' (remove the tracked changes) of text objects, stories and documents. The
// document's rule runner does the work; a call returns the results of that call only.
#pragma once

#include "script/IScript.h"
#include "script/IScriptRequestData.h"

// 'rtfv' (fix false) and 'rtfx' (fix true) on `target` with the fitting style of the parameter 'tfsy': a list
// of [kind enumerator, fixed (1 or 0), text object] entries under the method's ID.
ErrorCode RunRulesFromScript(IScriptRequestData* data, IScript* target, bool fix);
// 'rtfc' on `target`: true under 'rtfc' when every tracked change was removed.
ErrorCode RemoveChangesFromScript(IScriptRequestData* data, IScript* target);

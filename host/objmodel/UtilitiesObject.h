// The life of the utilities object (host internal): the session makes it after the classes and add-ins of
// the plug-ins are registered, so that it carries them, and drops it when it ends or rebuilds.
#pragma once

namespace host::objmodel {
// Makes the utilities object (dropping the previous one); false when it cannot be made.
bool MakeUtilitiesObject();
void DropUtilitiesObject();
}  // namespace host::objmodel

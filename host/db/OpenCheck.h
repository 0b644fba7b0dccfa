// Checks of a whole database being opened, run once every object has been read. A reader of one object sees
// only that object; damage spread over several (a column listed by two frames) shows only when they are seen
// together. Layers above the database register their checks at start-up (the layout checks that its
// hierarchy is a tree), plug-ins declare classes carrying IOpenCheck (db/IOpenCheck.h), and a file that fails
// one is refused on open.
#pragma once

#include <string>

class IDataBase;

namespace host::db {

// False, with `message` saying what is damaged, when the opened database must be refused.
using OpenCheck = bool (*)(IDataBase* db, std::string* message);

// Adds a check; meant for static registration: `[[maybe_unused]] static const bool r = (AddOpenCheck(f), true);`
void AddOpenCheck(OpenCheck check);

// Runs every check in the order they were added, then the plug-ins' checks; false, with `message` from the
// first that fails.
bool RunOpenChecks(IDataBase* db, std::string* message);

}  // namespace host::db

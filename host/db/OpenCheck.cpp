#include "db/OpenCheck.h"

#include <vector>

namespace host::db {

namespace {

std::vector<OpenCheck>& Checks() {
    static auto* checks = new std::vector<OpenCheck>;  // filled at start-up, kept until the process ends
    return *checks;
}

}  // namespace

void AddOpenCheck(OpenCheck check) {
    if (check) Checks().push_back(check);
}

bool RunOpenChecks(IDataBase* db, std::string* message) {
    for (OpenCheck check : Checks())
        if (!check(db, message)) return false;
    return true;
}

}  // namespace host::db

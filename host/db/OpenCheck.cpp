#include "db/OpenCheck.h"
#include "db/IOpenCheck.h"
#include "objmodel/ObjectModel.h"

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
    // Then the plug-ins' checks, on the objects only they know.
    for (ClassID cls : ObjectModel::GetClassesWith(IID_IOPENCHECK)) {
        InterfacePtr<IOpenCheck> check(CreateObject2<IOpenCheck>(cls));
        PMString said;
        if (check && !check->CheckOpened(db, &said)) {
            if (message) *message = said.GetString();
            return false;
        }
    }
    return true;
}

}  // namespace host::db

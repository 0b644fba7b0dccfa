// Helpers shared by the database's objects and its file format (db-internal).
#pragma once

#include "base/IdentifierText.h"

#include "objmodel/IDataBase.h"

#include <string>

namespace host::db {

// Makes `db` the database being read (DataBase::GetDataBaseBeingRead) for the lifetime of the scope.
class BeingRead {
public:
    explicit BeingRead(IDataBase* db);
    ~BeingRead();
    BeingRead(const BeingRead&) = delete;
    BeingRead& operator=(const BeingRead&) = delete;

private:
    IDataBase* fPrevious;
};

}  // namespace host::db

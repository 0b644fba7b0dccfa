// Open checks of plug-ins: classes that check a database being opened, once every object has been read.
//
// A plug-in declares a class carrying IOpenCheck. After the host's own checks (db/OpenCheck.h), the host
// creates each such class and asks it about the opened database; the first that answers false refuses the
// file, with its message. A plug-in checks what only it knows: that its objects name objects the file holds,
// of the kind they must be. Conversion of older data has run by then (the stored data was converted before
// it was read); the second conversion phase has not.
#pragma once

#include "base/PMString.h"
#include "db/DBIDs.h"
#include "objmodel/CPMUnknown.h"

class IDataBase;

class IOpenCheck : public IPMUnknown {
public:
    enum { kDefaultIID = 0x70010002 };
    // False, with `message` saying what is damaged (and where), when the opened database must be refused.
    virtual bool16 CheckOpened(IDataBase* db, PMString* message) = 0;
};

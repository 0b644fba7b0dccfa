// A document: the root object of a document database. It owns its workspace and carries ISubject.
#pragma once

#include "base/PMString.h"
#include "base/UIDRef.h"
#include "db/DBIDs.h"
#include "objmodel/IPMUnknown.h"

class IDocument : public IPMUnknown {
public:
    enum { kDefaultIID = 0xE02 };
    // The document's workspace (an object of the document's database).
    virtual UIDRef GetDocWorkSpace() const = 0;
    // The file name, or "Untitled-N" before the first save.
    virtual PMString GetName() const = 0;
};

// The application: its open documents and their life cycle. Creating, opening and closing send the
// document signals to the responders (app/Services.h): after new, after open (preceded by the second
// conversion phase when the stored data is older), before close and after close.
#pragma once

#include "app/AppIDs.h"
#include "base/UIDRef.h"
#include "objmodel/IPMUnknown.h"

#include <string>

class IDocument;

class IApplication : public IPMUnknown {
public:
    enum { kDefaultIID = 0x70070001 };

    virtual int32 CountDocuments() const = 0;
    // Without a reference: valid while the document is open. Nil for an index out of range.
    virtual IDocument* GetNthDocument(int32 index) const = 0;
    // The document created or opened last among the open ones (nil when none is open).
    virtual IDocument* GetFrontDocument() const = 0;

    // Creates a document (with its workspace) and makes it the front document; `document` gets its
    // reference (database and root UID). The new document starts with no undo history.
    virtual ErrorCode NewDocument(UIDRef* document) = 0;
    // Opens a saved document. A file that cannot be read, is corrupt or holds no document is refused with an
    // error (kFileNotFoundError, kCorruptDataError), and one holding data of a newer version than this build's
    // with kDataVersionError, `message` saying why; nothing is opened then.
    virtual ErrorCode OpenDocument(const std::string& path, UIDRef* document, std::string* message = nullptr) = 0;
    // Saves to the file the document was opened from or last saved to (kInvalidParameterError when none). A
    // file that cannot be written fails with kFileWriteError, `message` saying why (the system's reason); the
    // file that was there is kept then.
    virtual ErrorCode SaveDocument(IDocument* document, std::string* message = nullptr) = 0;
    virtual ErrorCode SaveDocumentAs(IDocument* document, const std::string& path, std::string* message = nullptr) = 0;
    // Closes without saving; references to its objects answer nil afterwards.
    virtual ErrorCode CloseDocument(IDocument* document) = 0;
};

// Identifiers of the database layer and of the databases' roots: the session database's root is the session
// workspace, a document database's root is the document, which owns the document's workspace.
#pragma once

#include "base/CoreTypes.h"

constexpr PMIID IID_ICONVERSIONPROVIDER{0x70010001};
constexpr PMIID IID_IOPENCHECK{0x70010002};

// The roots' classes (the document workspace has the host's number, the others the application layer's range,
// where they began). Plug-ins and the host's own layers add their interfaces to these with add-in
// declarations; an add-in on kWorkspaceBoss reaches the session workspace and every document workspace
// (kDocWorkspaceBoss derives from it). The application layer declares the classes themselves.
constexpr ClassID kWorkspaceBoss{0x70070002};     // root of the session database
constexpr ClassID kDocWorkspaceBoss{0x2202};      // a document's workspace, owned by the document
// The number documents saved before stored their workspace under; opening such a document reads it as
// kDocWorkspaceBoss, and saving writes the new number.
constexpr ClassID kFormerDocWorkspaceBoss{0x70070003};
constexpr ClassID kDocBoss{0x70070004};           // root of a document database

// The roots' interfaces, with the host's numbers.
constexpr PMIID IID_IWORKSPACE{0x2201};
constexpr PMIID IID_IDOCUMENT{0xE02};

// Identifiers of the command layer. The data interfaces and the delete command have the host's numbers;
// implementations come from the private range 0x70020000+.
#pragma once

#include "base/CoreTypes.h"

constexpr PMIID IID_IINTDATA{0x1002};
constexpr PMIID IID_IUIDDATA{0x1004};
constexpr PMIID IID_IUIDLISTDATA{0x1006};
constexpr PMIID IID_ISTRINGDATA{0x1007};
constexpr PMIID IID_ICLASSIDDATA{0x16C};

// Deletes the objects of its item list (and what they own).
constexpr ClassID kDeleteCmdBoss{0x13F};

// Implementations of the data interfaces, for plug-ins' command classes: e.g. {IID_ISTRINGDATA, kStringDataImpl}.
constexpr ImplementationID kIntDataImpl{0x70020001};
constexpr ImplementationID kUIDDataImpl{0x70020002};
constexpr ImplementationID kUIDListDataImpl{0x70020003};
constexpr ImplementationID kStringDataImpl{0x70020004};
constexpr ImplementationID kClassIDDataImpl{0x70020005};
constexpr ImplementationID kDeleteCmdImpl{0x70020010};

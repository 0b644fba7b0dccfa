// Identifiers of the notification layer (private range 0x70030000+).
#pragma once

#include "base/CoreTypes.h"

// The subject implementation, for classes that broadcast: {IID_ISUBJECT, kSubjectImpl}.
constexpr ImplementationID kSubjectImpl{0x70030001};

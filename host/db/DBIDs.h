// Identifiers of the database layer (private range 0x70010000+).
#pragma once

#include "base/CoreTypes.h"

constexpr PMIID IID_ICONVERSIONPROVIDER{0x70010001};

// The version {major, minor} of a plug-in's persistent data.
#pragma once

#include "base/CoreTypes.h"

#include <compare>

struct PluginDataVersion {
    int32 major = 0;
    int32 minor = 0;
    friend bool operator==(const PluginDataVersion&, const PluginDataVersion&) = default;
    friend auto operator<=>(const PluginDataVersion&, const PluginDataVersion&) = default;
};

// A data version of one plug-in, as conversion providers name the versions they convert between.
struct DataVersionRecord {
    PluginID plugin;
    PluginDataVersion version;
};

// The data version of the host's own classes (the host is plug-in 0).
constexpr PluginDataVersion kHostDataVersion{1, 0};

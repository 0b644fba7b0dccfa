// The sections of a description that loaded plug-ins read (desc-internal): finding the plug-ins' section
// readers, and handing each its section once the document is built (desc/IDescriptionSection.h).
#pragma once

#include "base/UIDRef.h"
#include "desc/JsonValues.h"

#include <string>
#include <vector>

namespace host::desc {

// A top-level key of the description that a plug-in reads, and the class that reads it.
struct PluginSection {
    std::string name;
    ClassID reader;
};

// The sections of the loaded plug-ins, each name once (the first reader of a name found keeps it).
std::vector<PluginSection> FindPluginSections();
std::vector<std::string> NamesOf(const std::vector<PluginSection>& sections);

// Hands each section of `root` that a plug-in reads to its reader, in the order of the description. False,
// with `message` naming the place, when a reader refuses its section.
bool ReadPluginSections(const Json& root, const std::vector<PluginSection>& sections, const UIDRef& document,
                        std::string* message);

}  // namespace host::desc

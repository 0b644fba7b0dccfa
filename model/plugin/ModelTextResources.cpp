/*
 * Builds, once, the resources of the text layer: two marker attribute classes, each with only an
 * attribute report, and report interfaces added to both tracked-change attribute classes.
 */
#include "model/plugin/ModelTextResources.h"

#include "model/plugin/ModelTextIDs.h"

#include "text/TextIDs.h"

namespace {

PluginResources MakeTextResources() {
    // Starts default-constructed, so every field other than classes and addIns keeps its default
    // value.
    PluginResources r;
    r.classes = {
        {kPellixKeepViolationsMarkerAttrBoss,
         kInvalidClass,
         {{IID_IATTRREPORT, kCPellixKVChangesAttrReportImpl}},
         "kPellixKeepViolationsMarkerAttrBoss"},
        {kPellixWhitespaceRiverMarkerAttrBoss,
         kInvalidClass,
         {{IID_IATTRREPORT, kCPellixWSRChangesAttrReportImpl}},
         "kPellixWhitespaceRiverMarkerAttrBoss"},
    };
    // The reports of the tracked-change attributes, added to the classes that carry the trackers.
    r.addIns = {
        {kPellixCharChangesAttrBoss, {{IID_IATTRREPORT, kPellixCharChangesAttrReportImpl}}},
        {kPellixParaChangesAttrBoss, {{IID_IATTRREPORT, kPellixParaChangesAttrReportImpl}}},
    };
    return r;
}

}  // namespace

// The static is built on the first call, and later calls return that same object.
const PluginResources& ModelTextResources() {
    static const PluginResources r = MakeTextResources();
    return r;
}

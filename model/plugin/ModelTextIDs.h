// Identifiers of the model plug-in's text layer: the attribute reports of the tracked-change and marker
// attributes, the marker attribute classes and the adornment classes the reports request. All are the
// model's prefix plus an offset (see ModelIDs.h).
#pragma once

#include "model/plugin/ModelIDs.h"

// ---- Classes ----------------------------------------------------------------------------------------------
// Document-wide marker attributes: they hold no data; every run carries them through the document defaults,
// and their reports request the keep-option override and whitespace-river adornments.
constexpr ClassID kPellixKeepViolationsMarkerAttrBoss{kCorvaneModelPrefix + 0x2A};
constexpr ClassID kPellixWhitespaceRiverMarkerAttrBoss{kCorvaneModelPrefix + 0x2E};

// Adornments the reports request (their implementations belong to the highlighting).
constexpr ClassID kPellixTightenedChangesAdornmentBoss{kCorvaneModelPrefix + 0x1F};
constexpr ClassID kPellixLoosenedChangesAdornmentBoss{kCorvaneModelPrefix + 0x28};
constexpr ClassID kPellixWhitespaceRiverAdornmentBoss{kCorvaneModelPrefix + 0x29};
constexpr ClassID kPellixKeepOptionOverridesAdornmentBoss{kCorvaneModelPrefix + 0x2D};

// ---- Implementations --------------------------------------------------------------------------------------
constexpr ImplementationID kPellixParaChangesAttrReportImpl{kCorvaneModelPrefix + 0x29};
constexpr ImplementationID kPellixCharChangesAttrReportImpl{kCorvaneModelPrefix + 0x2A};
constexpr ImplementationID kCPellixWSRChangesAttrReportImpl{kCorvaneModelPrefix + 0x3A};
constexpr ImplementationID kCPellixKVChangesAttrReportImpl{kCorvaneModelPrefix + 0x3E};

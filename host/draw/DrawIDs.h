// Identifiers of the drawing area: graphics ports, text adornments and page rendering. Numbers the plug-ins
// use are the host's own; the rest lie in the drawing area's private range 0x70060000.. .
#pragma once

#include "base/CoreTypes.h"

// The graphics port: the drawing operations a port offers (paths, colour, state, transforms, glyphs).
constexpr PMIID IID_IGRAPHICSPORT{0x1605};
// A text adornment: something drawn over (or beneath) a composed run on behalf of one of its attributes.
constexpr PMIID IID_ITEXTADORNMENT{0x70060001};

// Draw flags handed to adornments. Drawing for print or for a preview: adornments that only help on
// screen (highlights, markers) draw nothing when either bit is set.
constexpr int32 kDrawFlagPrinting = 0x200;
constexpr int32 kDrawFlagPreview = 0x1000;

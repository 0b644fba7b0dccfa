// The largest inputs the host takes: a document description, a saved document, and what a document may hold.
// Larger ones are refused with a message saying which limit they pass, before anything is allocated for them.
// The limits are far above any real publication (a 1000-page book holds a few million characters) and keep
// the memory and time of reading and composing one document bounded. Users find them in
// host/desc/DocumentDescription.md.
#pragma once

#include "base/CoreTypes.h"

#include <cstddef>

namespace host::limits {

// Bytes of a document description (JSON text).
constexpr size_t kLargestDescription = size_t(16) << 20;
// Bytes of a saved document file.
constexpr size_t kLargestSavedDocument = size_t(512) << 20;

// Characters of one story: its text, footnotes and table cells together, paragraph marks included.
constexpr int32 kLargestStory = int32(1) << 23;  // 8,388,608
// Characters of one paragraph, its paragraph mark included. The composer's memory for a paragraph grows with
// its length.
constexpr int32 kLargestParagraph = int32(1) << 18;  // 262,144

// What a description may ask for: pages, masters, frames (text and graphic frames on pages and masters,
// inline objects included), text columns of all frames together, and the names one object of the description
// holds (stories, paragraph styles, character styles).
constexpr int32 kMostPages = 10000;
constexpr int32 kMostMasters = 1000;
constexpr int32 kMostFrames = 20000;
constexpr int32 kMostColumns = 100000;
constexpr int32 kMostKeys = 10000;

// The farthest any coordinate or distance of a layout (frame bounds, margins, insets, gutters, wrap offsets,
// table sizes, the baseline grid) may be from 0, in points: far beyond the largest page (8640 points) and its
// pasteboard. Setters refuse more, and so does opening a saved document.
constexpr double kLargestCoordinate = 1e6;

}  // namespace host::limits

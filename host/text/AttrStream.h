// Streaming attribute objects and attribute lists, framed per implementation, so that data of a plug-in that
// is missing is kept as it is (an opaque attribute that writes the same bytes back) and never disturbs the
// rest of a story. Internal to the text model.
#pragma once

#include "base/UIDRef.h"
#include "db/IPMStream.h"
#include "text/AttributeBossList.h"

#include <cstdint>
#include <vector>

constexpr ClassID kOpaqueAttrBoss{0x70040002};  // an attribute whose class is not loaded
constexpr ImplementationID kOpaqueAttrImpl{0x70040018};
constexpr PMIID IID_IOPAQUEATTR{0x70040041};

namespace host::text::AttrStream {
// Writes or reads one attribute: its class, then each persistent implementation's data in a frame.
void WriteAttr(IPMStream* s, const IPMUnknown* attr);
// A new attribute with one reference; nil (and the stream's error set) when the data is corrupt.
IPMUnknown* ReadAttr(IPMStream* s);
void WriteList(IPMStream* s, const AttributeBossList& list);
// False (stream error set) on corrupt data; `list` then holds what was read.
bool ReadList(IPMStream* s, AttributeBossList& list);
// A list of UIDs: owned objects (XferObject) or references; counts are checked when reading.
void XferUIDList(IPMStream* s, UIDList& list, bool owned);
// The bytes a persistent attribute streams (class included); used to compare plug-in attributes.
std::vector<uint8> Bytes(const IPMUnknown* attr);
}  // namespace host::text::AttrStream

// Basic integer types and the strong identifier types of the host.
//
// Every identifier space (classes, interfaces, implementations, error codes, widgets, actions, script
// elements, plug-ins, UIDs...) is its own type, so the same number can be a class, an interface and an
// error code at once without being mixed up by the compiler.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <iosfwd>

using int8 = std::int8_t;
using uint8 = std::uint8_t;
using int16 = std::int16_t;
using uint16 = std::uint16_t;
using int32 = std::int32_t;
using uint32 = std::uint32_t;
using int64 = std::int64_t;
using uint64 = std::uint64_t;
using bool16 = std::int16_t;
using uchar = unsigned char;
using textchar = char32_t;
using TextIndex = int32;

constexpr bool16 kTrue = 1;
constexpr bool16 kFalse = 0;

// Writes an identifier as the host shows it (hexadecimal, "0x1b27").
std::ostream& PrintIdentifier(std::ostream& os, uint32 value);

// A number in its own identifier space. Comparisons only work within one space. Unordered containers keyed by
// identifiers take their hash from base/IDHash.h.
template <class Tag>
class IDType {
public:
    constexpr IDType() = default;
    constexpr IDType(uint32 v) : fValue(v) {}  // NOLINT: identifiers are written as plain numbers
    constexpr uint32 Get() const { return fValue; }
    constexpr bool IsValid() const { return fValue != 0; }
    constexpr friend bool operator==(IDType a, IDType b) { return a.fValue == b.fValue; }
    constexpr friend auto operator<=>(IDType a, IDType b) { return a.fValue <=> b.fValue; }
    friend std::ostream& operator<<(std::ostream& os, IDType id) { return PrintIdentifier(os, id.fValue); }

private:
    uint32 fValue = 0;
};

struct ClassIDTag {};
struct PMIIDTag {};
struct ImplementationIDTag {};
struct ErrorCodeTag {};
struct WidgetIDTag {};
struct ActionIDTag {};
struct ScriptIDTag {};
struct PluginIDTag {};
struct UIDTag {};
struct ServiceIDTag {};

using ClassID = IDType<ClassIDTag>;
using PMIID = IDType<PMIIDTag>;
using ImplementationID = IDType<ImplementationIDTag>;
using WidgetID = IDType<WidgetIDTag>;
using ActionID = IDType<ActionIDTag>;
using ScriptID = IDType<ScriptIDTag>;
using PluginID = IDType<PluginIDTag>;
using UID = IDType<UIDTag>;
using ServiceID = IDType<ServiceIDTag>;

// The result of an operation: kSuccess or the code of what went wrong. A caller handles every result: it
// acts on it, passes it on, or ignores it with an explicit (void) cast and a comment saying why that is safe.
class [[nodiscard]] ErrorCode : public IDType<ErrorCodeTag> {
public:
    constexpr ErrorCode() = default;
    using IDType::IDType;
};

constexpr ClassID kInvalidClass{0};
constexpr PMIID kInvalidInterfaceID{0};
constexpr ImplementationID kInvalidImpl{0};
constexpr UID kInvalidUID{0};
constexpr ErrorCode kSuccess{0};
constexpr ErrorCode kFailure{1};
constexpr ErrorCode kOutOfMemoryError{2};
constexpr ErrorCode kCancel{3};
// Raised by the host when a stored document cannot be read (bad counts, truncation, unknown classes).
constexpr ErrorCode kCorruptDataError{0x100};
constexpr ErrorCode kFileNotFoundError{0x101};
constexpr ErrorCode kFileWriteError{0x102};
constexpr ErrorCode kInvalidParameterError{0x103};
// Raised by a reader when stored data was written by a version whose form this version cannot read.
constexpr ErrorCode kDataVersionError{0x104};

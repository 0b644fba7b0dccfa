// Writing the value types to a stream (test messages, diagnostics). Apart from their headers, which declare the
// operators over <iosfwd> alone, so that every file including them does not read <ostream>.
#include "base/CoreTypes.h"
#include "base/IdentifierText.h"
#include "base/PMReal.h"
#include "base/PMRect.h"
#include "base/PMString.h"

#include <cstdio>
#include <ostream>

std::ostream& PrintIdentifier(std::ostream& os, uint32 value) {
    return os << "0x" << std::hex << value << std::dec;
}

std::string IdentifierText(uint32 value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", value);
    return text;
}

std::ostream& operator<<(std::ostream& os, PMReal r) { return os << r.Get(); }

std::ostream& operator<<(std::ostream& os, const PMPoint& p) { return os << "(" << p.X() << ", " << p.Y() << ")"; }

std::ostream& operator<<(std::ostream& os, const PMRect& r) {
    return os << "[" << r.Left() << ", " << r.Top() << ", " << r.Right() << ", " << r.Bottom() << "]";
}

std::ostream& operator<<(std::ostream& os, const PMString& s) { return os << s.GetString(); }

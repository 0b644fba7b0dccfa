/*
 * Formats script IDs and versions for messages.
 */
#include "script/ScriptIDs.h"

#include <cstdio>

std::string ScriptIDText(ScriptID id) {
    const uint32 v = id.Get();
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = char((v >> shift) & 0xFF);
        // One unprintable byte turns the whole ID into hexadecimal: 0 gives 0x0, while 'tfsy'
        // stays quoted.
        if (c < 0x20 || c > 0x7E) {
            char hex[16];
            std::snprintf(hex, sizeof hex, "0x%X", unsigned(v));
            return hex;
        }
        text += c;
    }
    return "'" + text + "'";
}

std::string ScriptVersionText(ScriptVersion v) { return std::to_string(v.major) + "." + std::to_string(v.minor); }

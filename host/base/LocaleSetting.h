// The host's locale: the language (and region) of the user interface, as one identifier whose upper 16 bits are
// the language and whose lower 16 bits the region. Plug-ins read it to choose layouts for a language (a label that
// is longer in one language moves its neighbours) and pass it in the resource descriptions of their dialogs.
//
// Numbers are written and read the same way in every locale (a point before the decimals, no grouping), so a
// value typed in one locale means the same in another.
#pragma once

#include "base/CoreTypes.h"

#include <string_view>

namespace LocaleLanguage {
// The language parts the host knows; anything else is read as English.
constexpr int32 kEnglish = 1;
constexpr int32 kFrench = 2;
constexpr int32 kGerman = 3;
constexpr int32 kItalian = 4;
constexpr int32 kSpanish = 5;
constexpr int32 kJapanese = 6;
constexpr int32 kPortuguese = 7;
constexpr int32 kDutch = 8;
}  // namespace LocaleLanguage

class MLocaleSetting {
public:
    // The locale of the user interface: set by SetLocale, else read once from the environment (LC_ALL, then
    // LC_MESSAGES, then LANG: "de_DE.UTF-8" is German, Germany), else English with region 0.
    static int32 GetLocale();
    // The language part (the upper 16 bits) of GetLocale.
    static int32 GetLanguage() { return GetLocale() >> 16; }
    // Sets the locale for the rest of the session (the host program's option, tests); a locale whose language part
    // the host does not know is refused (false) and changes nothing.
    static bool SetLocale(int32 locale);
    // The locale a POSIX locale name stands for ("fr_CA.UTF-8", "ja", "C"); English (region 0) for a name the
    // host does not know, an empty name, "C" and "POSIX".
    static int32 FromName(std::string_view name);
    static constexpr int32 Make(int32 language, int32 region) { return (language << 16) | (region & 0xFFFF); }
};

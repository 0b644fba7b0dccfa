/*
 * Turns POSIX locale names into the packed language-and-region identifier and keeps the session's
 * choice. A name is cut at its encoding or modifier, and its language and region codes are looked
 * up in two tables. GetLocale fills a function-local optional from the environment on first use
 * unless SetLocale has filled it first; after that it does not read the environment again.
 */
#include "base/LocaleSetting.h"

#include <array>
#include <cstdlib>
#include <optional>
#include <utility>

namespace {

struct Named {
    std::string_view code;
    int32 number;
};

// Codes are matched exactly and case-sensitively, so "EN" finds nothing. Language numbers start at
// 1, which leaves Find's 0 for a code not listed.
constexpr std::array<Named, 8> kLanguages{{{"en", LocaleLanguage::kEnglish},
                                           {"fr", LocaleLanguage::kFrench},
                                           {"de", LocaleLanguage::kGerman},
                                           {"it", LocaleLanguage::kItalian},
                                           {"es", LocaleLanguage::kSpanish},
                                           {"ja", LocaleLanguage::kJapanese},
                                           {"pt", LocaleLanguage::kPortuguese},
                                           {"nl", LocaleLanguage::kDutch}}};

// Regions by their two-letter code; 0 for none or one the host does not list.
constexpr std::array<Named, 12> kRegions{{{"US", 1},
                                          {"GB", 2},
                                          {"CA", 3},
                                          {"AU", 4},
                                          {"FR", 5},
                                          {"DE", 6},
                                          {"AT", 7},
                                          {"CH", 8},
                                          {"IT", 9},
                                          {"ES", 10},
                                          {"JP", 11},
                                          {"BR", 12}}};

template <size_t N>
int32 Find(const std::array<Named, N>& table, std::string_view code) {
    for (const Named& n : table)
        if (n.code == code) return n.number;
    return 0;
}

bool IsKnownLanguage(int32 language) {
    for (const Named& n : kLanguages)
        if (n.number == language) return true;
    return false;
}

std::optional<int32>& Chosen() {
    static std::optional<int32> locale;
    return locale;
}

int32 FromEnvironment() {
    // The first variable that is set and not empty decides, even when FromName does not know its
    // value: LC_ALL=C with LANG=fr_FR gives English.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(name); value && *value) return MLocaleSetting::FromName(value);
    return MLocaleSetting::Make(LocaleLanguage::kEnglish, 0);
}

}  // namespace

int32 MLocaleSetting::FromName(std::string_view name) {
    // language[_REGION][.encoding][@modifier]
    name = name.substr(0, name.find_first_of(".@"));
    const size_t underscore = name.find('_');
    const int32 language = Find(kLanguages, name.substr(0, underscore));
    if (language == 0) return Make(LocaleLanguage::kEnglish, 0);
    // Example: "de_DE.UTF-8" is cut to "de_DE", giving German (3) and DE (6), packed as 3 << 16 |
    // 6 = 196614; "de_LU" keeps German with region 0.
    const int32 region = underscore == std::string_view::npos ? 0 : Find(kRegions, name.substr(underscore + 1));
    return Make(language, region);
}

int32 MLocaleSetting::GetLocale() {
    if (!Chosen()) Chosen() = FromEnvironment();
    return *Chosen();
}

bool MLocaleSetting::SetLocale(int32 locale) {
    // Only the language half is checked; the region half is stored as given.
    if (!IsKnownLanguage(locale >> 16)) return false;
    Chosen() = locale;
    return true;
}

// The host's locale: names the environment gives, and setting it for a session.
#include "base/LocaleSetting.h"

#include <gtest/gtest.h>

namespace {

TEST(LocaleSetting, NamesBecomeALanguageAndARegion) {
    using namespace LocaleLanguage;
    struct Case {
        const char* name;
        int32 language;
        int32 region;
    };
    // Any ".UTF-8" or "@" suffix is ignored; an unlisted or empty region gives 0 while keeping the
    // language, and an unknown or missing language gives English with region 0, even when the
    // region ("_DE") is one German uses.
    const Case cases[] = {
        {"de_DE.UTF-8", kGerman, 6},  {"ja_JP", kJapanese, 11},     {"fr", kFrench, 0},
        {"fr_CA@euro", kFrench, 3},   {"es_MX.UTF-8", kSpanish, 0},  // a region the host does not list
        {"C", kEnglish, 0},           {"POSIX", kEnglish, 0},       {"", kEnglish, 0},
        {"xx_YY", kEnglish, 0},       {"de_", kGerman, 0},          {"_DE", kEnglish, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int32 locale = MLocaleSetting::FromName(c.name);
        // The language sits in the upper 16 bits and the region in the lower 16.
        EXPECT_EQ(locale >> 16, c.language);
        EXPECT_EQ(locale & 0xFFFF, c.region);
    }
}

TEST(LocaleSetting, TheSessionsLocaleIsSetOnlyToALanguageTheHostKnows) {
    const int32 before = MLocaleSetting::GetLocale();
    // Holds because an environment naming no language gives English rather than zero.
    EXPECT_NE(before >> 16, 0) << "read from the environment, English when it names none";
    ASSERT_TRUE(MLocaleSetting::SetLocale(MLocaleSetting::Make(LocaleLanguage::kJapanese, 11)));
    EXPECT_EQ(MLocaleSetting::GetLanguage(), LocaleLanguage::kJapanese);
    // Subtracting the shifted language part must leave exactly the region 11, so nothing else is
    // mixed into the value.
    EXPECT_EQ(MLocaleSetting::GetLocale() - 0x60000, 11) << "the language in the upper 16 bits";
    EXPECT_FALSE(MLocaleSetting::SetLocale(MLocaleSetting::Make(99, 0)));
    // Language 99 and the value -1 are both refused and leave the session's locale as it was.
    EXPECT_FALSE(MLocaleSetting::SetLocale(-1));
    EXPECT_EQ(MLocaleSetting::GetLanguage(), LocaleLanguage::kJapanese) << "a refused locale changes nothing";
    // Restores the locale read at the start, so later tests see the environment's locale again.
    ASSERT_TRUE(MLocaleSetting::SetLocale(before));
}

}  // namespace

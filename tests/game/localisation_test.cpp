// The two rules that read the stored language, side by side on the same stored values: they agree on
// both languages and on an absent entry, and part ways on a value that is neither.
#include "game/Localisation.h"

#include <gtest/gtest.h>

namespace {

TEST(LocalisationTest, BothLanguageRulesOnEveryKindOfStoredValue) {
    struct Case {
        const char* stored;
        bool menusShowEnglish;
        bool donationShowsTurkish;
    };
    const Case cases[] = {
        {"LanguageEnglish", true, false},
        {"LanguageTurkish", false, true},
        {"", true, false},
        // A part of the English value still reads as English on the menus.
        {"English", true, false},
        // Neither language: Turkish on the menus, English on the donation screen.
        {"LanguageFrench", false, false},
        {"languageturkish", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(game::StoredLanguageIsEnglish(c.stored), c.menusShowEnglish);
        EXPECT_EQ(game::StoredLanguageIsTurkish(c.stored), c.donationShowsTurkish);
    }
}

TEST(LocalisationTest, ABilingualTextGivesTheSideOfTheLanguage) {
    constexpr game::Bilingual kYes{"YES", "EVET"};
    EXPECT_STREQ(kYes.In(true), "YES");
    EXPECT_STREQ(kYes.In(false), "EVET");
}

}  // namespace

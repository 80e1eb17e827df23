// The game's two languages: one type for a text in both, and the two rules by which a screen reads the
// stored language. The rules differ only on a value that is neither language (a damaged or foreign
// entry); each screen keeps the rule it has always had, so both stand side by side here.
#pragma once

#include <string_view>

namespace engine {
class Prefs;
}

namespace game {

struct Bilingual {
    const char* english;
    const char* turkish;

    constexpr const char* In(bool isEnglish) const { return isEnglish ? english : turkish; }
};

// The menus' and the levels' rule: English whenever the stored value is a part of "LanguageEnglish",
// so an absent (empty) entry means English and any other unknown value means Turkish.
bool StoredLanguageIsEnglish(std::string_view stored);
bool IsEnglish(const engine::Prefs& prefs);

// The donation screen's rule: Turkish only when the stored value is exactly "LanguageTurkish", so any
// unknown value means English.
bool StoredLanguageIsTurkish(std::string_view stored);
bool IsTurkish(const engine::Prefs& prefs);

}  // namespace game

/*
 * Reads the stored language by two rules, each on a bare text or on the preferences.
 */
#include "game/Localisation.h"

#include "game/PrefKeys.h"
#include "platform/prefs/Prefs.h"

#include <string>

namespace game {

bool StoredLanguageIsEnglish(std::string_view stored) {
    // The constant is what gets searched: "Language" alone also passes, and an empty text is found
    // at 0.
    return std::string_view(LANGUAGE_ENGLISH).find(stored) != std::string_view::npos;
}

bool IsEnglish(const engine::Prefs& prefs) {
    return StoredLanguageIsEnglish(prefs.GetString(LANGUAGE_PREFS_NAME));
}

bool StoredLanguageIsTurkish(std::string_view stored) {
    return stored == LANGUAGE_TURKISH;
}

bool IsTurkish(const engine::Prefs& prefs) {
    return StoredLanguageIsTurkish(prefs.GetString(LANGUAGE_PREFS_NAME));
}

}  // namespace game

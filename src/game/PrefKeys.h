// Every key and stored value the game keeps in its preferences, in one place: the menus, the levels
// and the tutorial read and write the same names.
#pragma once

namespace game {

// The highest level unlocked (an integer, 1 when absent).
inline constexpr const char* LEVEL_STORY_NAME = "LevelReached";

// The chosen language (a text); how a stored value is read is told in game/Localisation.h.
inline constexpr const char* LANGUAGE_PREFS_NAME = "LanguageKey";
inline constexpr const char* LANGUAGE_TURKISH = "LanguageTurkish";
inline constexpr const char* LANGUAGE_ENGLISH = "LanguageEnglish";

// Whether the tutorial was played to its end (a text).
inline constexpr const char* HELP_LEVEL_STATE_NAME = "HelpLevelState";
inline constexpr const char* HELP_LEVEL_ISCOMPLETED_NAME = "HelpLevelIsComp";
inline constexpr const char* HELP_LEVEL_NOTCOMPLETED_NAME = "HelpLevelIsNotComp";

// The best stars won on level n (an integer from 1 to 3, none when absent) under this prefix followed by
// n: "LevelStars3".
inline constexpr const char* LEVEL_STARS_PREFS_PREFIX = "LevelStars";

}  // namespace game

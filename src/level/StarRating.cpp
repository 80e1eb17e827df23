/*
 * Rates the level, fills in its figures and reveals the stars one after another. OnEnable does the
 * reckoning: it takes the health left from the display and the starting health from the tally,
 * sets earned, picks each star's picture and stores a better result. Update only animates, driven
 * by revealTimer, and chimes for the earned stars. Since OnEnable resets both revealTimer and
 * chimed, enabling the screen again replays the reveal.
 */
#include "level/StarRating.h"

#include "game/PrefKeys.h"
#include "level/LevelTally.h"
#include "level/UIEnvironment.h"
#include "platform/audio/AudioSystem.h"
#include "platform/content/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scenes/SceneManager.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace game {

namespace {

// Level1 is at index 5 of BuildList(), counted from 0, and Level15 at 19; a change to that list
// must be matched here.
constexpr int kFirstLevelBuildIndex = 5;
constexpr int kLevelCount = 15;

// Grows past full size and settles back, so a star lands with a little pop.
float PopScale(float t) {
    // Update passes a negative t before a star's turn and values above 1 after it, so both ends
    // are held.
    if (t <= 0) {
        return 0;
    }
    if (t >= 1) {
        return 1;
    }
    // At t = 0.6, u is -0.4 and the scale is 1 + 0.16 * 0.62, about 1.1; at t = 1 it is back at 1.
    constexpr float kOvershoot = 1.7F;
    const float u = t - 1;
    return 1 + u * u * ((kOvershoot + 1) * u + kOvershoot);
}

void SetScale(const engine::Ref<engine::Image>& star, float scale) {
    if (engine::Image* image = star.Get()) {
        image->Object().SetLocalScale({scale, scale, 1});
    }
}

void Write(const engine::Ref<engine::Text>& label, std::string text) {
    if (engine::Text* shown = label.Get()) {
        shown->SetText(std::move(text));
    }
}

}  // namespace

void StarRating::Reflect(engine::TypeBuilder<StarRating>& type) {
    type.Field("twoStarFraction", &StarRating::twoStarFraction)
        .Field("threeStarFraction", &StarRating::threeStarFraction)
        .Field("earnsStars", &StarRating::earnsStars)
        .Field("stars", &StarRating::stars)
        .Field("earnedStar", &StarRating::earnedStar)
        .Field("emptyStar", &StarRating::emptyStar)
        .Field("healthFigure", &StarRating::healthFigure)
        .Field("killsFigure", &StarRating::killsFigure)
        .Field("timeFigure", &StarRating::timeFigure)
        .Field("starSound", &StarRating::starSound)
        .Field("firstStarDelay", &StarRating::firstStarDelay)
        .Field("starSeconds", &StarRating::starSeconds)
        .State("earned", &StarRating::earned)
        .State("revealTimer", &StarRating::revealTimer)
        .State("chimed", &StarRating::chimed);
}

int StarRating::StarsFor(int healthLeft, int startingHealth, float twoStarFraction, float threeStarFraction) {
    // Nothing to compare with: the lowest rating is given and the division below is kept off zero.
    if (startingHealth <= 0) {
        return 1;
    }
    const float left = static_cast<float>(healthLeft) / static_cast<float>(startingHealth);
    // A hair of slack so that 18 of 20 against 0.9 is not lost to rounding.
    constexpr float kSlack = 1e-5F;
    // The higher bar comes first, since a share that meets it usually meets the lower one too.
    // With bars of 0.5 and 0.9, 15 of 20 is 0.75 and earns two stars.
    if (left + kSlack >= threeStarFraction) {
        return 3;
    }
    if (left + kSlack >= twoStarFraction) {
        return 2;
    }
    return 1;
}

std::string StarRating::PrefsKeyOf(int levelNumber) {
    return LEVEL_STARS_PREFS_PREFIX + std::to_string(levelNumber);
}

std::string StarRating::ClockText(float seconds) {
    // Rounds down and never goes below zero: 125.7 gives 2:05. Minutes are not carried into hours,
    // so 3600 gives 60:00.
    const long whole = std::max(0L, std::lround(std::floor(seconds)));
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%ld:%02ld", whole / 60, whole % 60);
    return text.data();
}

void StarRating::OnEnable() {
    const UIEnvironment* hud = GetScene().FindFirst<UIEnvironment>();
    const LevelTally* tally = GetScene().FindFirst<LevelTally>();
    const int healthLeft = hud != nullptr ? hud->GetHealthText() : 0;
    // Without a tally the health left also serves as the starting health, so anything above zero
    // counts as a full share.
    const int startingHealth = tally != nullptr ? tally->StartingHealth() : healthLeft;
    ShowFigures(healthLeft, startingHealth);

    earned = earnsStars ? StarsFor(healthLeft, startingHealth, twoStarFraction, threeStarFraction) : 0;
    revealTimer = 0;
    chimed = 0;
    // The level mutes every source right after showing this screen; a source muted already means the
    // player switched the sound off.
    const engine::AudioSource* sound = starSound.Get();
    // Kept as a flag because Update, which chimes later, could not tell the level's muting from
    // the player's.
    chimeAllowed = sound != nullptr && !sound->mute && !sound->clip.Empty();
    for (std::size_t i = 0; i < stars.size(); ++i) {
        if (engine::Image* image = stars[i].Get()) {
            image->Object().SetActive(earnsStars);
            image->sprite = static_cast<int>(i) < earned ? earnedStar : emptyStar;
            SetScale(stars[i], 0);
        }
    }
    if (!earnsStars) {
        return;
    }
    // Index 5 gives level 1. A scene outside the levels, such as index 2, gives a number out of
    // range and stores nothing.
    const int levelNumber =
        GetEngine().GetSceneManager().ActiveSceneBuildIndex() - (kFirstLevelBuildIndex - 1);
    if (levelNumber >= 1 && levelNumber <= kLevelCount) {
        StoreBest(levelNumber);
    }
}

void StarRating::StoreBest(int levelNumber) const {
    engine::Prefs& prefs = GetEngine().GetPrefs();
    const std::string key = PrefsKeyOf(levelNumber);
    // Only a strictly better result is written, so a weaker replay leaves the stored best alone.
    if (earned > prefs.GetInt(key)) {
        prefs.SetInt(key, earned);
        // Saved at once: the player may close the game on the win screen.
        prefs.Save();
    }
}

void StarRating::ShowFigures(int healthLeft, int startingHealth) {
    const LevelTally* tally = GetScene().FindFirst<LevelTally>();
    Write(healthFigure, std::to_string(healthLeft) + "/" + std::to_string(startingHealth));
    Write(killsFigure, std::to_string(tally != nullptr ? tally->Kills() : 0));
    Write(timeFigure, ClockText(tally != nullptr ? tally->GameSeconds() : 0));
}

void StarRating::Update() {
    // Also keeps the division by starSeconds below off zero; in this case no star chimes.
    if (!earnsStars || starSeconds <= 0) {
        for (const auto& star : stars) {
            SetScale(star, 1);
        }
        return;
    }
    // Unscaled time lets the reveal run whatever the game's time scale is.
    revealTimer += GetTime().UnscaledDeltaTime();
    for (std::size_t i = 0; i < stars.size(); ++i) {
        // With a delay of 0.3 and 0.4 seconds per star, the second star starts at 0.7 and is
        // settled at 1.1.
        const float t = (revealTimer - firstStarDelay - starSeconds * static_cast<float>(i)) / starSeconds;
        SetScale(stars[i], PopScale(t));
        const int index = static_cast<int>(i);
        // Each earned star chimes once, in order. A long frame that passes several starts sounds
        // them all, as chimed grows within the loop.
        if (t >= 0 && index == chimed && index < earned) {
            ++chimed;
            const engine::AudioSource* sound = starSound.Get();
            if (chimeAllowed && sound != nullptr) {
                GetEngine().GetAudio().PlayOneShot(sound->clip.value, sound->volume);
            }
        }
    }
}

}  // namespace game

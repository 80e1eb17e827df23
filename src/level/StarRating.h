// The stars a won level earns, shown on the win screen. The base health left, as a fraction of the health
// the level started with, earns one to three stars; the screen shows the earned stars and empty ones for
// the rest, appearing one after another with a chime each, beside the level's figures (health left,
// enemies killed, game time). The best stars of each level are stored with the other preferences.
#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/content/AssetNames.h"
#include "platform/content/TypeBuilderFwd.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <string>
#include <vector>

namespace game {

class StarRating final : public engine::Component {
public:
    static constexpr int kMostStars = 3;

    static void Reflect(engine::TypeBuilder<StarRating>& type);

    // One star for any win, two from twoStarFraction of the starting health, three from threeStarFraction.
    static int StarsFor(int healthLeft, int startingHealth, float twoStarFraction, float threeStarFraction);
    static std::string PrefsKeyOf(int levelNumber);
    // "1:05" for 65 seconds.
    static std::string ClockText(float seconds);

    void Update() override;

    int EarnedStars() const { return earned; }

    // Authored with the head-up display.
    float twoStarFraction = 0.5F;
    float threeStarFraction = 0.9F;
    // The tutorial shows its figures but earns and stores no stars.
    bool earnsStars = true;
    std::vector<engine::Ref<engine::Image>> stars;
    engine::PictureName earnedStar;
    engine::PictureName emptyStar;
    engine::Ref<engine::Text> healthFigure;
    engine::Ref<engine::Text> killsFigure;
    engine::Ref<engine::Text> timeFigure;
    engine::Ref<engine::AudioSource> starSound;
    // Real seconds before the first star and between two stars: the game stands still behind the win
    // screen. The wait lets the screen's own tune start first.
    float firstStarDelay = 0.4F;
    float starSeconds = 0.35F;

protected:
    void OnEnable() override;

private:
    void StoreBest(int levelNumber) const;
    void ShowFigures(int healthLeft, int startingHealth);

    int earned = 0;
    float revealTimer = 0;
    int chimed = 0;
    bool chimeAllowed = false;
};

}  // namespace game

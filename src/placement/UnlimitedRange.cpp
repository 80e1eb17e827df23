/*
 * Each update looks for a technologic defender at this object's own position and shows either the
 * circle or the note to match. Start stores the circle's authored colour first, because Update
 * builds each later colour from it.
 */
#include "placement/UnlimitedRange.h"

#include "defenders/TechnologicDefender.h"
#include "platform/content/TypeRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace game {

namespace {

// The indicator stands on the defender it shows (the placement cursor moves onto it).
constexpr float kSameSpot = 1e-3F;

}  // namespace

void UnlimitedRange::Reflect(engine::TypeBuilder<UnlimitedRange>& type) {
    type.Field("circle", &UnlimitedRange::circle).Field("note", &UnlimitedRange::note);
}

void UnlimitedRange::Start() {
    if (const engine::Image* shown = circle.Get()) {
        circleColour = shown->GetColour();
    }
    // Settles circle and note at once instead of leaving the authored look up until the next
    // update.
    Update();
}

void UnlimitedRange::Update() {
    const engine::Vec2 here = Object().Position().XY();
    bool onDronePad = false;
    for (const TechnologicDefender* pad : GetScene().FindAll<TechnologicDefender>()) {
        if (engine::Vec2::Distance(pad->Object().Position().XY(), here) < kSameSpot) {
            onDronePad = true;
            break;
        }
    }
    if (engine::Image* shown = circle.Get()) {
        engine::Color colour = circleColour;
        // Only alpha is zeroed, on a copy, so the authored colour comes back whole.
        colour.a = onDronePad ? 0 : circleColour.a;
        shown->SetColour(colour);
    }
    if (engine::GameObject* shownNote = note.Get()) {
        if (shownNote->ActiveSelf() != onDronePad) {
            shownNote->SetActive(onDronePad);
        }
    }
}

}  // namespace game

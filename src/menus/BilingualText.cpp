/*
 * Writes the object's English or Turkish wording into its label, chosen by the stored language,
 * both at the start and each time the object is enabled.
 */
#include "menus/BilingualText.h"

#include "game/Localisation.h"
#include "platform/content/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Label.h"

namespace game {

void BilingualText::Reflect(engine::TypeBuilder<BilingualText>& type) {
    type.Field("english", &BilingualText::english).Field("turkish", &BilingualText::turkish);
}

void BilingualText::Start() {
    Apply();
}

void BilingualText::OnEnable() {
    Apply();
}

void BilingualText::Apply() {
    const bool isEnglish = IsEnglish(GetEngine().GetPrefs());
    // An object without a label is left alone.
    if (auto* label = Object().GetComponent<engine::Label>()) {
        label->SetText(isEnglish ? english : turkish);
    }
}

}  // namespace game

#include "menus/BilingualText.h"

#include "platform/engine/Engine.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Label.h"

#include <string_view>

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
    // The menus' rule: English when the stored value is part of "LanguageEnglish" (an absent key too).
    const std::string stored = GetEngine().GetPrefs().GetString(LANGUAGE_PREFS_NAME, LANGUAGE_ENGLISH);
    const bool isEnglish = std::string_view(LANGUAGE_ENGLISH).find(stored) != std::string_view::npos;
    if (auto* label = Object().GetComponent<engine::Label>()) {
        label->SetText(isEnglish ? english : turkish);
    }
}

}  // namespace game

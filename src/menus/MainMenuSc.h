// The main menu: the exit question with its darkening of everything behind it, and the credits and
// language buttons.
#pragma once

#include "platform/content/TypeBuilderFwd.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

namespace game {

class MainMenuSc final : public engine::Component {
public:
    static void Reflect(engine::TypeBuilder<MainMenuSc>& type);

    void ExitButton();
    void YesButton();
    void NoButton();
    void CreditsButton();
    void LanguageButton();

    // Authored in the main-menu scene.
    engine::Ref<engine::GameObject> languageButton;
    engine::Ref<engine::GameObject> yesNoBackGround;

private:
    void MakeDarknessEffect(bool state, engine::GameObject* panel);
};

}  // namespace game

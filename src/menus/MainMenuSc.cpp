// The exit question greys out everything behind it (sprites and interface pictures alike) so the panel
// stands out; answering no whitens them again.
#include "menus/MainMenuSc.h"

#include "menus/Language.h"
#include "menus/SceneLoadManager.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/Math.h"
#include "platform/engine/Engine.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/scenes/SceneManager.h"
#include "platform/ui/Image.h"

namespace game {

namespace {

// Both colours replace what an object had instead of scaling it, so asking the exit question twice
// does not darken the menu further.
constexpr engine::Color kDarkened = engine::Color::FromBytes(170, 170, 170, 255);
constexpr engine::Color kUndarkened = engine::Color::FromBytes(255, 255, 255, 255);

}  // namespace

void MainMenuSc::Reflect(engine::TypeBuilder<MainMenuSc>& type) {
    type.Field("languageButton", &MainMenuSc::languageButton)
        .Field("yesNoBackGround", &MainMenuSc::yesNoBackGround)
        .Op("ExitButton", &MainMenuSc::ExitButton)
        .Op("YesButton", &MainMenuSc::YesButton)
        .Op("NoButton", &MainMenuSc::NoButton)
        .Op("CreditsButton", &MainMenuSc::CreditsButton)
        .Op("LanguageButton", &MainMenuSc::LanguageButton);
}

// Opens the exit question; NoButton undoes the same three steps. A reference left empty in the
// scene skips only its own step.
void MainMenuSc::ExitButton() {
    // Hidden so the language cannot change under the question.
    if (engine::GameObject* button = languageButton.Get()) {
        button->SetActive(false);
    }
    // The panel is passed so that its own picture keeps its colour while the rest goes grey.
    MakeDarknessEffect(true, yesNoBackGround.Get());
    if (engine::GameObject* panel = yesNoBackGround.Get()) {
        panel->SetActive(true);
    }
}

void MainMenuSc::YesButton() {
    GetEngine().GetSceneManager().Quit();
}

void MainMenuSc::NoButton() {
    if (engine::GameObject* button = languageButton.Get()) {
        button->SetActive(true);
    }
    // No panel is needed for whitening: the question's picture is found through yesNoBackGround
    // instead.
    MakeDarknessEffect(false, nullptr);
    if (engine::GameObject* panel = yesNoBackGround.Get()) {
        panel->SetActive(false);
    }
}

void MainMenuSc::CreditsButton() {
    if (auto* scenes = GetScene().FindFirst<SceneLoadManager>()) {
        scenes->CreditsMenu();
    }
}

// Only passes the press on to the scene's first Language, which switches the stored language;
// without one the press does nothing.
void MainMenuSc::LanguageButton() {
    if (auto* language = GetScene().FindFirst<Language>()) {
        language->SetLanguage();
    }
}

// Walks the components of all the scene's objects and recolours the pictures and sprites among
// them: grey when state is true, white when it is false. The panel matters only for greying.
void MainMenuSc::MakeDarknessEffect(bool state, engine::GameObject* panel) {
    // Hidden objects count too: the panel is still hidden when it is darkened around, and its own
    // buttons must come out grey once it shows.
    const engine::Image* panelImage = panel != nullptr ? panel->GetComponent<engine::Image>() : nullptr;
    // With a null panel both pointers stay null and match no component, so nothing would be spared
    // from greying.
    const engine::SpriteRenderer* panelSprite =
        panel != nullptr ? panel->GetComponent<engine::SpriteRenderer>() : nullptr;
    // The question's own picture was never greyed, so whitening leaves it out too; otherwise an
    // authored tint on it would be lost the first time the player answers no.
    const engine::GameObject* question = yesNoBackGround.Get();
    const engine::Image* questionImage =
        question != nullptr ? question->GetComponent<engine::Image>() : nullptr;
    for (engine::GameObject* object : GetScene().AllObjects()) {
        for (const auto& component : object->Components()) {
            // Each component is tested, not just the first picture of an object, so several on one
            // object are all recoloured, and so are types derived from Image.
            if (auto* image = dynamic_cast<engine::Image*>(component.get())) {
                // Compares the component itself, not its owner, so pictures on the panel's
                // children are greyed.
                if (state && image != panelImage) {
                    image->SetColour(kDarkened);
                } else if (!state && image != questionImage) {
                    image->SetColour(kUndarkened);
                }
            } else if (auto* sprite = dynamic_cast<engine::SpriteRenderer*>(component.get())) {
                if (!state) {
                    sprite->colour = kUndarkened;
                } else if (sprite != panelSprite) {
                    sprite->colour = kDarkened;
                }
            }
        }
    }
}

}  // namespace game

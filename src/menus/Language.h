// Fills the localised labels of its scene from the stored language when the scene starts, and switches
// the stored language for the main menu's language button. Every text of the game's menus lives here.
#pragma once

#include "platform/content/AssetNames.h"
#include "platform/content/TypeBuilderFwd.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"

#include <vector>

namespace game {

class Language final : public engine::Component {
public:
    static void Reflect(engine::TypeBuilder<Language>& type);

    void Start() override;

    void GetLanguage();
    void SetLanguage();

    // Authored in the scene; a scene leaves empty whatever it does not show.
    engine::Ref<engine::Text> LanguageText;
    engine::Ref<engine::Text> LevelSelectionText;
    engine::Ref<engine::Text> DonateMenuText;
    engine::Ref<engine::Text> QuestionMenuText;
    engine::Ref<engine::Text> YesText;
    engine::Ref<engine::Text> NoText;
    engine::Ref<engine::Text> CreditsMenuText;
    engine::Ref<engine::Text> ExitText;
    engine::Ref<engine::Text> CreditsText;
    engine::Ref<engine::Text> CreditsTitleText;
    engine::Ref<engine::Text> DonateContext;
    std::vector<engine::Ref<engine::Text>> helpLevelTexts;
    std::vector<engine::FontName> helpLevelChangeFont;
    std::vector<engine::Ref<engine::RichText>> settingsMenuTexts;
    std::vector<engine::Ref<engine::Text>> yesNoBackgroundTexts;
    engine::Ref<engine::Text> lastLevelWinText;

private:
    bool IsEnglishStored() const;
    void SetMainMenuTexts(bool english);
    void SetHelpLevelTexts(bool english);
    void SetSettingsMenuTexts(bool english);
    void SetYesNoBackgroundTexts(bool english);
};

}  // namespace game

// The level's head-up display and keeper of its running state: the wave, coin and health labels (the
// labels are the only store of the counts), the lose countdown, the win and lose screens and their
// buttons, pause, double speed, the settings panel with its sound switch and questions, muting, and the
// advertising calls.
#pragma once

#include "platform/content/TypeBuilderFwd.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"

#include <string>

namespace game {

struct Bilingual;

class UIEnvironment final : public engine::Component {
public:
    static void Reflect(engine::TypeBuilder<UIEnvironment>& type);

    // Counts.
    int GetCoinText() const;
    void SetCoinText(int coin);
    int GetHealthText() const;
    void SetHealthText(int health);
    void SetWaveText(int maxWave, int wave);
    void CallWinScreen();
    void SetAudioMute(bool mute);
    bool GetGameIsStopMode() const { return isGameStopMode; }
    bool GetIsSoundOff() const { return isSoundOff; }
    bool getIsShowSettingMenu() const;
    bool getIsShowingYNMenu() const;

    // Buttons of the level.
    void StopGame();
    void SelectX1andX2Mode();
    void ShowSettingsMenu();
    void ResumeButton();
    void SetSoundState();
    void RestratButton();
    void MainMenuButton();
    void YesButton();
    void NoButton();
    void WinOkButton();
    void LScreenRestartButton();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Authored in the level scene.
    engine::Ref<engine::Text> waveText;
    engine::Ref<engine::Text> healthText;
    engine::Ref<engine::Text> coinText;
    engine::Ref<engine::GameObject> stopButton;
    engine::Ref<engine::GameObject> x1Button;
    engine::Ref<engine::GameObject> x2Button;
    engine::Ref<engine::GameObject> settingsBackGround;
    engine::Ref<engine::GameObject> soundButtonText;
    engine::Ref<engine::GameObject> yesNoBackGround;
    engine::Ref<engine::GameObject> questionText;
    engine::Ref<engine::GameObject> winScreen;
    engine::Ref<engine::GameObject> loseScreen;
    engine::Ref<engine::GameObject> darknessEffect;

private:
    // The advertising service's event handlers: they only write to the log.
    static void HandleBannerAdEvent(engine::Engine& engine, int eventCode, const std::string& errorText);
    static void HandleInterstitialAdEvent(engine::Engine& engine, int eventCode,
                                          const std::string& errorText);

    void StartLoseScreenCountDown();
    void GestureDetector();
    void HideIfClickedOutside(engine::GameObject* panel, bool isCanCheckClick, engine::Vec2 touchedPoint);
    void ControllofAllAudios(bool state);
    void CloseSettingsPanel(engine::GameObject* panel);
    void OpenQuestion(bool restart);
    void ShowBannerAdv();
    void DisableBannerAdv(engine::GameObject* panel);
    void ShowInterstitialAdv();
    void WriteAdLog(const std::string& text) const;
    void SetChosenSpeed();
    bool IsEnglish() const;
    std::string Localised(const Bilingual& text) const;
    static void WriteLabel(const engine::Ref<engine::GameObject>& object, const std::string& text);

    // Working state, with its creation defaults.
    bool isGameStopMode = false;
    bool isX1Mode = true;
    bool muted = false;
    bool isSoundOff = false;
    bool checkClickOutOfSettingsBG = false;
    bool isActiveRestartMenu = false;
    bool isActiveMainMenu = false;
    bool couldDownIsActive = false;
    float loseScreenTimer = 0;
    bool isTimes = false;
};

}  // namespace game

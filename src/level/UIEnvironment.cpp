// The head-up display: counts kept in their labels, the lose countdown, the end screens and their buttons,
// pause and speed, the settings panel with its sound switch and questions, and the advertising calls.
#include "level/UIEnvironment.h"

#include "game/Localisation.h"
#include "game/PrefKeys.h"
#include "menus/SceneLoadManager.h"
#include "placement/UIManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/Screen.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Shown.h"
#include "platform/scenes/SceneManager.h"
#include "platform/services/AdService.h"
#include "platform/time/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UISystem.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string_view>
#include <system_error>
#include <vector>

namespace game {

namespace {

// Compared with loseScreenTimer, which adds up frame times from the moment the health runs out.
constexpr float kLoseScreenDelay = 1.5F;
// The level number is the build index less four (level 1 is build index 5); level 15 is the last.
constexpr int kFirstLevelBuildIndex = 5;
// Winning level 14 can still store 15, the highest number WinOkButton writes; winning level 15
// stores nothing.
constexpr int kLastLevelToRaise = 14;
constexpr int kBannerAlignment = engine::AdService::kAlignBottom | engine::AdService::kAlignRight;

constexpr engine::Color kRunningColour = engine::Color::FromBytes(255, 255, 255, 255);
constexpr engine::Color kPausedColour = engine::Color::FromBytes(255, 29, 0, 255);

// The codes that earn a second log line in WriteAdEvent; an event with another code gets only the
// first line.
constexpr int kAdClosed = 0;
constexpr int kAdClicked = 2;
constexpr int kAdShown = 4;
constexpr int kAdShowFailed = 5;

constexpr Bilingual kSoundOn{"SOUND ON", "SES ACIK"};
constexpr Bilingual kSoundOff{"SOUND OFF", "SES KAPALI"};
constexpr Bilingual kRestartQuestion{"Do you want to restart this game?",
                                     "Bu leveli yeniden oynamak ister misin?"};
constexpr Bilingual kMainMenuQuestion{"Do you want to exit this game?", "Ana menuye gitmek istiyor musun?"};

// What each advertisement handler writes after its event line, by event.
struct AdWording {
    // Goes into the first log line of an event whatever its code; the texts below are picked by
    // the code.
    const char* head;
    const char* closed;
    const char* clicked;
    const char* shown;
    const char* showFailed;
};
constexpr AdWording kBannerWording{
    "Banner ad event handler:", "Banner advertising has been closed.", "Banner advertising has been clicked.",
    "Banner advertising has been shown.", "Banner advertising show failed, the error message:"};
constexpr AdWording kInterstitialWording{
    "Interstitial ad event handler:", "Interstital advertising has been closed.",
    "Interstital advertising has been clicked.", "Interstital advertising has been shown.",
    "Interstital advertising show failed, the error message:"};

// Reads the number at the start of the label, so "120" gives 120. An empty text, a leading letter,
// a number too large for an int and a missing label all give 0, which callers cannot tell from a
// true zero.
int ParseCount(const engine::Ref<engine::Text>& label) {
    const engine::Text* text = label.Get();
    if (text == nullptr) {
        return 0;
    }
    const std::string& digits = text->GetText();
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return error == std::errc() ? value : 0;
}

// A count changed beyond the range of an int stays at its end instead of overflowing.
int ClampedCount(std::int64_t value) {
    // The sum must be made in 64 bits before it gets here, as the callers do by widening the
    // label's count first: 2147483647 plus 10 then comes back as 2147483647.
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Without a label the value is dropped, since no other copy is kept, and the next read gives 0.
void WriteCount(const engine::Ref<engine::Text>& label, int value) {
    if (engine::Text* text = label.Get()) {
        text->SetText(std::to_string(value));
    }
}

// Writes the head, the event's name and the error text for every event, then one more line for the
// four known codes. A failed show repeats the error text in that second line.
void WriteAdEvent(engine::Engine& engine, const AdWording& wording, int eventCode,
                  const std::string& errorText) {
    engine::AdService& ads = engine.Ads();
    engine::Log& log = engine.GetLog();
    const std::string tag = ads.LogTag() + " ";
    log.Write(tag + wording.head + ads.EventName(eventCode) + "\n" + errorText);
    switch (eventCode) {
        case kAdClosed:
            log.Write(tag + wording.closed);
            break;
        case kAdClicked:
            log.Write(tag + wording.clicked);
            break;
        case kAdShown:
            log.Write(tag + wording.shown);
            break;
        case kAdShowFailed:
            log.Write(tag + wording.showFailed + errorText);
            break;
        default:
            break;
    }
}

}  // namespace

void UIEnvironment::Reflect(engine::TypeBuilder<UIEnvironment>& type) {
    // Fields are the references authored in the scene, states the working values, and ops the
    // handlers the buttons call. The names are plain strings, so renaming a member does not change
    // the name registered for it here.
    type.Field("waveText", &UIEnvironment::waveText)
        .Field("healthText", &UIEnvironment::healthText)
        .Field("coinText", &UIEnvironment::coinText)
        .Field("stopButton", &UIEnvironment::stopButton)
        .Field("x1Button", &UIEnvironment::x1Button)
        .Field("x2Button", &UIEnvironment::x2Button)
        .Field("settingsBackGround", &UIEnvironment::settingsBackGround)
        .Field("soundButtonText", &UIEnvironment::soundButtonText)
        .Field("yesNoBackGround", &UIEnvironment::yesNoBackGround)
        .Field("questionText", &UIEnvironment::questionText)
        .Field("winScreen", &UIEnvironment::winScreen)
        .Field("loseScreen", &UIEnvironment::loseScreen)
        .Field("darknessEffect", &UIEnvironment::darknessEffect)
        .State("isGameStopMode", &UIEnvironment::isGameStopMode)
        .State("isX1Mode", &UIEnvironment::isX1Mode)
        .State("muted", &UIEnvironment::muted)
        .State("isSoundOff", &UIEnvironment::isSoundOff)
        .State("checkClickOutOfSettingsBG", &UIEnvironment::checkClickOutOfSettingsBG)
        .State("isActiveRestartMenu", &UIEnvironment::isActiveRestartMenu)
        .State("isActiveMainMenu", &UIEnvironment::isActiveMainMenu)
        .State("couldDownIsActive", &UIEnvironment::couldDownIsActive)
        .State("loseScreenTimer", &UIEnvironment::loseScreenTimer)
        .State("isTimes", &UIEnvironment::isTimes)
        .Op("StopGame", &UIEnvironment::StopGame)
        .Op("SelectX1andX2Mode", &UIEnvironment::SelectX1andX2Mode)
        .Op("ShowSettingsMenu", &UIEnvironment::ShowSettingsMenu)
        .Op("ResumeButton", &UIEnvironment::ResumeButton)
        .Op("SetSoundState", &UIEnvironment::SetSoundState)
        .Op("RestratButton", &UIEnvironment::RestratButton)
        .Op("MainMenuButton", &UIEnvironment::MainMenuButton)
        .Op("YesButton", &UIEnvironment::YesButton)
        .Op("NoButton", &UIEnvironment::NoButton)
        .Op("WinOkButton", &UIEnvironment::WinOkButton)
        .Op("LScreenRestartButton", &UIEnvironment::LScreenRestartButton);
}

// ---- Counts and the end of a level ----

int UIEnvironment::GetCoinText() const {
    return ParseCount(coinText);
}

// Adds to the count instead of replacing it: with 100 on the label, -30 leaves 70. Nothing here
// stops the count from going below zero, so a caller that spends coins has to check GetCoinText
// first.
void UIEnvironment::SetCoinText(int coin) {
    WriteCount(coinText, ClampedCount(std::int64_t{GetCoinText()} + coin));
}

int UIEnvironment::GetHealthText() const {
    return ParseCount(healthText);
}

// Takes the amount off the count instead of setting it. With 5 on the label, a call with 2 writes
// 3; another with 3 reaches 0, which starts the lose countdown and leaves 3 showing. A missing
// label counts as 0, so the first hit starts the countdown.
void UIEnvironment::SetHealthText(int health) {
    const int left = ClampedCount(std::int64_t{GetHealthText()} - health);
    // The label keeps its last positive value; the countdown decides the rest.
    if (left <= 0) {
        couldDownIsActive = true;
        return;
    }
    WriteCount(healthText, left);
}

void UIEnvironment::SetWaveText(int maxWave, int wave) {
    if (engine::Text* label = waveText.Get()) {
        label->SetText("Wave " + std::to_string(maxWave) + "/" + std::to_string(wave));
    }
}

void UIEnvironment::CallWinScreen() {
    if (!IsShown(winScreen)) {
        SetShown(winScreen, true);
    }
}

// Reaches only the sources active at the time of the call. The muted flag keeps the last request
// made here, which is not the same as the sound switch: that one lives in isSoundOff.
void UIEnvironment::SetAudioMute(bool mute) {
    for (engine::AudioSource* source : GetScene().ActiveOf<engine::AudioSource>()) {
        source->SetMute(mute);
    }
    muted = mute;
}

bool UIEnvironment::getIsShowSettingMenu() const {
    return IsShown(settingsBackGround);
}

bool UIEnvironment::getIsShowingYNMenu() const {
    return IsShown(yesNoBackGround);
}

void UIEnvironment::Start() {
    engine::Engine& engine = GetEngine();
    engine.GetScreen().SetSleepTimeout(engine::Screen::kNeverSleep);
    // Arms the one-time banner alignment in ShowBannerAdv.
    isTimes = true;

    engine::AdService& ads = engine.Ads();
    ads.SetLogging(true);
    ads.SetUserConsent(true);
    ads.SetAgeRestrictedUser(false);
    ads.SetDoNotSell(false);
    ads.Initialize();
    // The handlers capture the engine and not this component, and the functions they call are
    // static, so an event that arrives after the level is gone touches no destroyed member.
    ads.SetBannerHandler([&engine](int eventCode, const std::string& errorText) {
        HandleBannerAdEvent(engine, eventCode, errorText);
    });
    ads.SetInterstitialHandler([&engine](int eventCode, const std::string& errorText) {
        HandleInterstitialAdEvent(engine, eventCode, errorText);
    });
}

// The release is handled first because it may close the panel and unmute the sources; the sound
// switch then mutes them again in the same frame if it is off. The banner check comes last, so it
// sees a panel closed in this frame.
void UIEnvironment::Update() {
    GestureDetector();
    ControllofAllAudios(isSoundOff);
    StartLoseScreenCountDown();
    DisableBannerAdv(settingsBackGround.Get());
}

// Does nothing until SetHealthText raises couldDownIsActive, which is not lowered again here. When
// the delay is reached the timer goes back to zero, the game is stopped and the sound muted behind
// the lose screen.
void UIEnvironment::StartLoseScreenCountDown() {
    if (!couldDownIsActive) {
        return;
    }
    if (loseScreenTimer >= kLoseScreenDelay) {
        loseScreenTimer = 0;
        SetShown(loseScreen, true);
        GetEngine().GetTime().SetTimeScale(0);
        SetAudioMute(true);
    } else {
        loseScreenTimer += GetTime().DeltaTime();
    }
}

// ---- Pause, speed and the settings panel ----

void UIEnvironment::StopGame() {
    auto* placement = GetScene().FindFirst<UIManager>();
    if (placement != nullptr) {
        placement->DisableAllowShowCanvas();
    }
    // The colour change is optional: a missing button or image leaves the pause itself working.
    engine::Image* buttonImage = stopButton ? stopButton->GetComponent<engine::Image>() : nullptr;
    if (isGameStopMode) {
        isGameStopMode = false;
        // Leaving the pause must not bring back sound that the player has switched off.
        if (!isSoundOff) {
            SetAudioMute(false);
        }
        if (buttonImage != nullptr) {
            buttonImage->SetColour(kRunningColour);
        }
        // Restores the speed chosen before the pause, 1 or 2, since the pause changed only the
        // time scale and not isX1Mode.
        SetChosenSpeed();
        if (placement != nullptr) {
            placement->SetArrowSelection(true);
        }
    } else {
        isGameStopMode = true;
        SetAudioMute(true);
        if (buttonImage != nullptr) {
            buttonImage->SetColour(kPausedColour);
        }
        GetEngine().GetTime().SetTimeScale(0);
        if (placement != nullptr) {
            placement->SetArrowSelection(false);
        }
    }
}

void UIEnvironment::SelectX1andX2Mode() {
    // A change of speed writes the time scale, so allowing it here would set a paused game running
    // while isGameStopMode still says paused.
    if (isGameStopMode) {
        return;
    }
    if (auto* placement = GetScene().FindFirst<UIManager>()) {
        placement->DisableAllowShowCanvas();
    }
    isX1Mode = !isX1Mode;
    SetShown(x1Button, isX1Mode);
    SetShown(x2Button, !isX1Mode);
    SetChosenSpeed();
}

void UIEnvironment::ShowSettingsMenu() {
    if (getIsShowSettingMenu()) {
        return;
    }
    SetShown(settingsBackGround, true);
    SetShown(darknessEffect, true);
    // Stops the time without touching isGameStopMode, so that closing the panel can tell a game
    // the player had paused from one stopped only by the panel.
    GetEngine().GetTime().SetTimeScale(0);
    if (!isSoundOff && !muted) {
        SetAudioMute(true);
    }
    ShowBannerAdv();
}

void UIEnvironment::ResumeButton() {
    CloseSettingsPanel(settingsBackGround.Get());
}

// Shared by the resume button and a touch outside the panel. It first restores speed and sound as
// for a running game, then takes both back if the game was paused before the panel opened.
void UIEnvironment::CloseSettingsPanel(engine::GameObject* panel) {
    SetChosenSpeed();
    if (!isSoundOff) {
        SetAudioMute(false);
    }
    // A paused game stays paused and silent behind a closed panel.
    if (isGameStopMode) {
        GetEngine().GetTime().SetTimeScale(0);
        SetAudioMute(true);
    }
    if (panel != nullptr) {
        panel->SetActive(false);
    }
    SetShown(darknessEffect, false);
    // Must follow the hiding of the panel, because DisableBannerAdv leaves the banner up while the
    // panel is active.
    DisableBannerAdv(settingsBackGround.Get());
}

void UIEnvironment::GestureDetector() {
    // The panel's own touches are the interface's, so the finger is read as it was made.
    const engine::Input& input = GetInput();
    // Acts only in a frame where the first touch is released; further fingers are ignored.
    if (input.TouchCount() == 0 || input.GetInterfaceTouch(0).phase != engine::TouchPhase::Ended) {
        return;
    }
    if (getIsShowSettingMenu()) {
        HideIfClickedOutside(settingsBackGround.Get(), checkClickOutOfSettingsBG,
                             input.GetInterfaceTouch(0).position);
    }
    // Remembered for the next release: the release that opened the panel must not close it.
    checkClickOutOfSettingsBG = getIsShowSettingMenu() || getIsShowingYNMenu();
}

// Closes the panel only if the flag kept from the previous release allows it, the panel is really
// visible and the point lies outside its rectangle. A release inside leaves it open for its own
// buttons.
void UIEnvironment::HideIfClickedOutside(engine::GameObject* panel, bool isCanCheckClick,
                                         engine::Vec2 touchedPoint) {
    if (!isCanCheckClick || panel == nullptr || !panel->ActiveInHierarchy()) {
        return;
    }
    if (GetEngine().GetUI().RectangleContainsScreenPoint(*panel, touchedPoint)) {
        return;
    }
    CloseSettingsPanel(panel);
}

void UIEnvironment::OnDestroy() {
    // The sound switch is the level's own: the next scene clicks again.
    GetEngine().GetAudio().SetClickSoundMuted(false);
}

// Switching the sound off takes effect on the sources at the next Update. Switching it on unmutes
// none of them here: they stay silent until the panel is closed, and longer if the game is paused.
void UIEnvironment::SetSoundState() {
    isSoundOff = !isSoundOff;
    // The buttons' clicks belong to the level's sound as well.
    GetEngine().GetAudio().SetClickSoundMuted(isSoundOff);
    WriteLabel(soundButtonText, Localised(isSoundOff ? kSoundOff : kSoundOn));
}

void UIEnvironment::ControllofAllAudios(bool state) {
    // Returning here while the sound is on keeps this from undoing the mutes of a pause or an open
    // panel, which are set once and not repeated each frame.
    if (!isSoundOff) {
        return;
    }
    // Every frame while the sound is off: the kept list, since muting changes nothing it depends on.
    for (engine::AudioSource* source : GetScene().ActiveOf<engine::AudioSource>()) {
        source->SetMute(state);
    }
}

// ---- The question dialog ----

void UIEnvironment::RestratButton() {
    OpenQuestion(true);
}

void UIEnvironment::MainMenuButton() {
    OpenQuestion(false);
}

void UIEnvironment::OpenQuestion(bool restart) {
    // While a question is up a second one is ignored, so the flags keep matching the text on the
    // screen.
    if (getIsShowingYNMenu()) {
        return;
    }
    // Exactly one flag is set from here on, and YesButton goes by it. Both are false only before
    // the first question, when Yes and No do nothing.
    isActiveRestartMenu = restart;
    isActiveMainMenu = !restart;
    SetShown(settingsBackGround, false);
    SetShown(yesNoBackGround, true);
    const Bilingual& question = restart ? kRestartQuestion : kMainMenuQuestion;
    WriteLabel(questionText, Localised(question));
}

void UIEnvironment::YesButton() {
    if (isActiveRestartMenu) {
        // The panel had set the scale to 0. The scene is left at normal speed, even if double
        // speed was chosen.
        GetEngine().GetTime().SetTimeScale(1);
        SetAudioMute(false);
        if (auto* scenes = GetScene().FindFirst<SceneLoadManager>()) {
            scenes->RestartScene();
        }
        DisableBannerAdv(settingsBackGround.Get());
    } else if (isActiveMainMenu) {
        GetEngine().GetTime().SetTimeScale(1);
        if (auto* scenes = GetScene().FindFirst<SceneLoadManager>()) {
            scenes->MainMenuScreen();
        }
        DisableBannerAdv(settingsBackGround.Get());
    }
}

void UIEnvironment::NoButton() {
    if (!isActiveRestartMenu && !isActiveMainMenu) {
        return;
    }
    // Steps back to the settings panel, which OpenQuestion had hidden; time and sound stay stopped
    // until that panel is closed.
    SetShown(yesNoBackGround, false);
    SetShown(settingsBackGround, true);
}

// ---- Win and lose screen buttons ----

void UIEnvironment::WinOkButton() {
    // A press counts only while the win screen is up, so progress cannot be stored for a level
    // still being played.
    if (!IsShown(winScreen)) {
        return;
    }
    engine::Engine& engine = GetEngine();
    engine::Prefs& prefs = engine.GetPrefs();
    const int reached = prefs.GetInt(LEVEL_STORY_NAME);
    // Build index 7, for example, gives level 3. With 3 stored, winning it stores 4; with 6
    // stored, replaying it changes nothing, so progress never moves backwards.
    const int level = engine.GetSceneManager().ActiveSceneBuildIndex() - (kFirstLevelBuildIndex - 1);
    if (reached <= level && level <= kLastLevelToRaise) {
        prefs.SetInt(LEVEL_STORY_NAME, level + 1);
    }
    if (auto* placement = GetScene().FindFirst<UIManager>()) {
        placement->DisableAllowShowCanvas();
    }
    ShowInterstitialAdv();
    if (auto* scenes = GetScene().FindFirst<SceneLoadManager>()) {
        scenes->LevelSelectionScreen();
    }
}

void UIEnvironment::LScreenRestartButton() {
    if (auto* scenes = GetScene().FindFirst<SceneLoadManager>()) {
        scenes->RestartScene();
    }
}

// ---- Advertising ----

void UIEnvironment::ShowBannerAdv() {
    engine::AdService& ads = GetEngine().Ads();
    // Returning before isTimes is cleared leaves the alignment to be set when a banner is ready at
    // a later opening.
    if (!ads.IsBannerReady()) {
        WriteAdLog("Banner ad has not been cached.");
        return;
    }
    // The alignment is set once per level, at the first banner actually shown.
    if (isTimes) {
        isTimes = false;
        ads.SetBannerAlignment(kBannerAlignment);
    }
    ads.ShowBanner();
}

// Hides the banner unless the given panel is visible; a null panel counts as hidden. Update calls
// this every frame, so a banner cannot outlast the settings panel, even when a question replaces
// it.
void UIEnvironment::DisableBannerAdv(engine::GameObject* panel) {
    if (panel == nullptr || !panel->ActiveInHierarchy()) {
        GetEngine().Ads().HideBanner();
    }
}

// An advertisement that is not ready is only logged, so WinOkButton goes on to the level selection
// either way.
void UIEnvironment::ShowInterstitialAdv() {
    engine::AdService& ads = GetEngine().Ads();
    if (ads.IsInterstitialReady()) {
        ads.ShowInterstitial();
    } else {
        WriteAdLog("Interstitial ad has not been cached.");
    }
}

void UIEnvironment::HandleBannerAdEvent(engine::Engine& engine, int eventCode, const std::string& errorText) {
    WriteAdEvent(engine, kBannerWording, eventCode, errorText);
}

void UIEnvironment::HandleInterstitialAdEvent(engine::Engine& engine, int eventCode,
                                              const std::string& errorText) {
    WriteAdEvent(engine, kInterstitialWording, eventCode, errorText);
}

void UIEnvironment::WriteAdLog(const std::string& text) const {
    GetEngine().GetLog().Write(GetEngine().Ads().LogTag() + " " + text);
}

// ---- Helpers ----

void UIEnvironment::SetChosenSpeed() {
    // Overwrites whatever scale is set, including the 0 of a pause, so callers must rule out a
    // pause or set 0 again afterwards.
    GetEngine().GetTime().SetTimeScale(isX1Mode ? 1.0F : 2.0F);
}

bool UIEnvironment::IsEnglish() const {
    // The qualification is needed: inside the class the plain name finds this member, which takes
    // no arguments, and not the free function.
    return game::IsEnglish(GetEngine().GetPrefs());
}

// Looks the language up at each call, so a text already on a label keeps its wording until it is
// written again.
std::string UIEnvironment::Localised(const Bilingual& text) const {
    return text.In(IsEnglish());
}

// For objects that carry a Label component, unlike the counts, which are Text references. A
// missing object or component is passed over silently.
void UIEnvironment::WriteLabel(const engine::Ref<engine::GameObject>& object, const std::string& text) {
    if (engine::GameObject* target = object.Get()) {
        if (auto* label = target->GetComponent<engine::Label>()) {
            label->SetText(text);
        }
    }
}

}  // namespace game

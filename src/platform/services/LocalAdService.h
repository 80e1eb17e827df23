// The advertising service that ships with the game: a banner and a full-screen advertisement drawn by the
// game itself (LocalAdView), loading and answering like an advertising network would. Each becomes ready a
// fixed time of real time after Initialize (a closed full-screen advertisement loads the next one), and the
// driver can force either readiness. Handlers run synchronously on the caller's thread, from
// Show/Hide/Update/ HandleTouch; a LOADED event is sent from Update whenever an advertisement turns ready,
// forced or not.
#pragma once

#include "platform/core/Math.h"
#include "platform/services/AdService.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace engine {

class LocalAdService : public AdService {
public:
    using Logger = std::function<void(const std::string&)>;

    static constexpr float kDefaultLoadSeconds = 1.5F;
    static constexpr float kBannerWidth = 720;
    static constexpr float kBannerHeight = 170;
    static constexpr float kCloseButtonSize = 140;

    explicit LocalAdService(Logger log = {}, float loadSeconds = kDefaultLoadSeconds);

    void SetLogging(bool enabled) override;
    void SetUserConsent(bool consent) override { consent_ = consent; }
    void SetAgeRestrictedUser(bool restricted) override { ageRestricted_ = restricted; }
    void SetDoNotSell(bool doNotSell) override { doNotSell_ = doNotSell; }
    void Initialize() override;
    void SetBannerHandler(Handler handler) override { bannerHandler_ = std::move(handler); }
    void SetInterstitialHandler(Handler handler) override { interstitialHandler_ = std::move(handler); }

    bool IsBannerReady() const override { return banner_.Ready(); }
    void SetBannerAlignment(int flags) override;
    void ShowBanner() override;
    void HideBanner() override;
    bool IsInterstitialReady() const override { return interstitial_.Ready(); }
    void ShowInterstitial() override;

    std::string EventName(int eventCode) const override;
    std::string LogTag() const override { return "[LocalAds]"; }

    bool HandleTouch(const Input& input) override;
    void Update(float realDeltaTime) override;

    // The driver's control: an unset value leaves that readiness as it is; a set one holds until changed,
    // whatever the simulated loading does.
    void SetReadiness(std::optional<bool> banner, std::optional<bool> interstitial);

    bool Initialized() const { return initialized_; }
    bool LoggingEnabled() const { return logging_; }
    bool ConsentGiven() const { return consent_; }
    bool AgeRestrictedUser() const { return ageRestricted_; }
    bool DoNotSell() const { return doNotSell_; }
    bool BannerShown() const { return bannerShown_; }
    std::optional<int> BannerAlignment() const { return bannerAlignment_; }
    bool InterstitialShown() const { return interstitialShown_; }
    // Where the banner sits for the current alignment (bottom centre until one is set), in screen pixels.
    Rect BannerRect() const;
    Rect InterstitialCloseButton() const;

private:
    // One advertisement slot: what the simulated network has loaded, and the driver's override.
    struct Slot {
        bool loaded = false;
        bool loading = false;
        double loadElapsed = 0;
        std::optional<bool> forced;
        // Whether the game has been told (LOADED) about the advertisement that is ready now.
        bool announced = false;

        bool Ready() const { return forced.value_or(loaded); }
        void StartLoading();
    };

    void AdvanceLoading(Slot& slot, float realDeltaTime, const char* name);
    void Announce(Slot& slot, const Handler& handler, const char* name);
    void Send(const Handler& handler, int eventCode, const std::string& errorText, const char* name);
    void Diagnostic(const std::string& text) const;
    void CloseInterstitial();

    Logger log_;
    float loadSeconds_;
    bool logging_ = false;
    bool consent_ = false;
    bool ageRestricted_ = false;
    bool doNotSell_ = false;
    bool initialized_ = false;
    Handler bannerHandler_;
    Handler interstitialHandler_;
    Slot banner_;
    Slot interstitial_;
    bool bannerShown_ = false;
    std::optional<int> bannerAlignment_;
    bool interstitialShown_ = false;
};

}  // namespace engine

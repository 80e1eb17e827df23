// The advertising service the game talks to: a banner and a full-screen advertisement, each with a
// readiness query and an event handler. Event codes: close 0, finish 1, click 2, loaded 3,
// show success 4, show fail 5, purchase 6, load fail -1.
#pragma once

#include <functional>
#include <string>

namespace engine {

class Input;

class AdService {
public:
    using Handler = std::function<void(int eventCode, const std::string& errorText)>;

    static constexpr int kAlignLeft = 1;
    static constexpr int kAlignHorizontalCentre = 2;
    static constexpr int kAlignRight = 4;
    static constexpr int kAlignTop = 8;
    static constexpr int kAlignVerticalCentre = 16;
    static constexpr int kAlignBottom = 32;

    virtual ~AdService() = default;

    virtual void SetLogging(bool enabled) = 0;
    virtual void SetUserConsent(bool consent) = 0;
    virtual void SetAgeRestrictedUser(bool restricted) = 0;
    virtual void SetDoNotSell(bool doNotSell) = 0;
    virtual void Initialize() = 0;
    virtual void SetBannerHandler(Handler handler) = 0;
    virtual void SetInterstitialHandler(Handler handler) = 0;

    virtual bool IsBannerReady() const = 0;
    virtual void SetBannerAlignment(int flags) = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual bool IsInterstitialReady() const = 0;
    virtual void ShowInterstitial() = 0;

    // The service's own spelling of an event code.
    virtual std::string EventName(int eventCode) const = 0;
    // The service's bracketed tag, written in front of the game's log lines about it.
    virtual std::string LogTag() const = 0;

    // Engine side, every frame: the service may take the touch (a full-screen advertisement on top).
    virtual bool HandleTouch(const Input& /*input*/) { return false; }
    virtual void Update(float /*realDeltaTime*/) {}
};

}  // namespace engine

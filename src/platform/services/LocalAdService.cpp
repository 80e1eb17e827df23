// The game's own advertising network: simulated loading, the event codes a real network sends, where its
// banner and full-screen advertisement stand on the screen and the touches they take. LocalAdView draws
// them.
#include "platform/services/LocalAdService.h"

#include "platform/input/Input.h"
#include "platform/services/LocalScreen.h"

namespace engine {

namespace {

constexpr float kCloseMargin = 36;

// EventName also spells -1, 1 and 6, which nothing here sends.
constexpr int kClose = 0;
constexpr int kClick = 2;
constexpr int kLoaded = 3;
constexpr int kShowSuccess = 4;
constexpr int kShowFail = 5;

}  // namespace

// Clearing announced lets Announce send the loaded event again for the new load. A forced
// readiness is left alone, so it outlives a reload.
void LocalAdService::Slot::StartLoading() {
    loaded = false;
    loading = true;
    loadElapsed = 0;
    announced = false;
}

LocalAdService::LocalAdService(Logger log, float loadSeconds)
    : log_(std::move(log)), loadSeconds_(loadSeconds) {}

void LocalAdService::SetLogging(bool enabled) {
    logging_ = enabled;
    Diagnostic(enabled ? "verbose logging on" : "verbose logging off");
}

void LocalAdService::Initialize() {
    // Returning here keeps a second call from restarting loads that are under way or already done.
    if (initialized_) {
        Diagnostic("Initialize called again; already initialised");
        return;
    }
    initialized_ = true;
    Diagnostic(std::string("initialised (consent ") + (consent_ ? "given" : "not given") +
               ", age restricted " + (ageRestricted_ ? "yes" : "no") + ", do not sell " +
               (doNotSell_ ? "yes" : "no") + ")");
    banner_.StartLoading();
    interstitial_.StartLoading();
}

// Only stores the flags, whatever bits they hold; BannerRect interprets them each time it is
// asked.
void LocalAdService::SetBannerAlignment(int flags) {
    bannerAlignment_ = flags;
    Diagnostic("banner alignment " + std::to_string(flags));
}

// Unlike the interstitial, showing does not use the banner up: loaded stays set, so it can be
// hidden and shown again without another load. Calling this while it is shown sends show success
// again.
void LocalAdService::ShowBanner() {
    if (!banner_.Ready()) {
        Send(bannerHandler_, kShowFail, "No fill", "banner");
        return;
    }
    bannerShown_ = true;
    Send(bannerHandler_, kShowSuccess, "", "banner");
}

void LocalAdService::HideBanner() {
    if (!bannerShown_) {
        return;
    }
    // Cleared before the event goes out, so a handler that calls HideBanner again stops at the
    // check above instead of recursing.
    bannerShown_ = false;
    Send(bannerHandler_, kClose, "", "banner");
}

void LocalAdService::ShowInterstitial() {
    // Checked before readiness because showing clears loaded; the other way round, a second call
    // could report "No fill" for an advertisement that is on screen.
    if (interstitialShown_) {
        Send(interstitialHandler_, kShowFail, "Already showing", "interstitial");
        return;
    }
    if (!interstitial_.Ready()) {
        Send(interstitialHandler_, kShowFail, "No fill", "interstitial");
        return;
    }
    interstitialShown_ = true;
    // A full-screen advertisement is used up by showing it; the next one loads once this one is closed.
    interstitial_.loaded = false;
    Send(interstitialHandler_, kShowSuccess, "", "interstitial");
}

std::string LocalAdService::EventName(int eventCode) const {
    switch (eventCode) {
        case -1:
            return "LOAD_FAIL";
        case 0:
            return "CLOSE";
        case 1:
            return "FINISH";
        case 2:
            return "CLICK";
        case 3:
            return "LOADED";
        case 4:
            return "SHOW_SUCCESS";
        case 5:
            return "SHOW_FAIL";
        case 6:
            return "PURCHASE";
        default:
            return "UNKNOWN";
    }
}

bool LocalAdService::HandleTouch(const Input& input) {
    if (!interstitialShown_ || input.TouchCount() == 0) {
        return false;
    }
    // Only the first touch counts; the check above guarantees that there is one.
    const Touch& touch = input.GetTouch(0);
    if (touch.phase == TouchPhase::Ended) {
        if (InterstitialCloseButton().Contains(touch.position)) {
            CloseInterstitial();
        } else {
            // A click leaves the advertisement up; only the close button takes it down.
            Send(interstitialHandler_, kClick, "", "interstitial");
        }
    }
    // Nothing under a full-screen advertisement may be touched, whatever the phase.
    return true;
}

void LocalAdService::Update(float realDeltaTime) {
    // Loading advances before announcing, so a load that completes in this frame is announced in
    // the same frame.
    AdvanceLoading(banner_, realDeltaTime, "banner");
    AdvanceLoading(interstitial_, realDeltaTime, "interstitial");
    Announce(banner_, bannerHandler_, "banner");
    Announce(interstitial_, interstitialHandler_, "interstitial");
}

// An empty optional leaves that slot as it was, so a forced value can be switched but not
// withdrawn here. No event is sent from here; Announce looks at the slot on the next Update.
void LocalAdService::SetReadiness(std::optional<bool> banner, std::optional<bool> interstitial) {
    if (banner) {
        banner_.forced = banner;
        Diagnostic(std::string("banner readiness forced ") + (*banner ? "on" : "off"));
    }
    if (interstitial) {
        interstitial_.forced = interstitial;
        Diagnostic(std::string("interstitial readiness forced ") + (*interstitial ? "on" : "off"));
    }
}

// When flags conflict, bottom beats top, top beats vertical centre, and right beats left. Without
// a vertical flag the banner stays at the bottom, and without a side flag it is centred. For
// example, 12 (top 8 + right 4) gives y 0 and x kScreenWidth - kBannerWidth.
Rect LocalAdService::BannerRect() const {
    const int flags = bannerAlignment_.value_or(kAlignBottom | kAlignHorizontalCentre);
    float y = kScreenHeight - kBannerHeight;
    if ((flags & kAlignBottom) == 0) {
        if ((flags & kAlignTop) != 0) {
            y = 0;
        } else if ((flags & kAlignVerticalCentre) != 0) {
            y = (kScreenHeight - kBannerHeight) / 2;
        }
    }
    float x = (kScreenWidth - kBannerWidth) / 2;
    if ((flags & kAlignRight) != 0) {
        x = kScreenWidth - kBannerWidth;
    } else if ((flags & kAlignLeft) != 0) {
        x = 0;
    }
    return {x, y, kBannerWidth, kBannerHeight};
}

Rect LocalAdService::InterstitialCloseButton() const {
    // The margin separates the button from the right and top edges: it ends 36 short of
    // kScreenWidth and starts at y 36.
    return {kScreenWidth - kCloseMargin - kCloseButtonSize, kCloseMargin, kCloseButtonSize, kCloseButtonSize};
}

void LocalAdService::AdvanceLoading(Slot& slot, float realDeltaTime, const char* name) {
    if (!slot.loading) {
        return;
    }
    slot.loadElapsed += realDeltaTime;
    // Frame times add up with rounding error; a load that is due within a microsecond counts as done.
    if (slot.loadElapsed + 1e-6 >= loadSeconds_) {
        slot.loading = false;
        slot.loaded = true;
        Diagnostic(std::string(name) + " loaded");
    }
}

// Sends the loaded event once each time the slot becomes ready, not on every frame; finding it not
// ready rearms the event.
void LocalAdService::Announce(Slot& slot, const Handler& handler, const char* name) {
    if (!slot.Ready()) {
        slot.announced = false;
        return;
    }
    if (!slot.announced) {
        // Set before sending, so that if the handler causes StartLoading to run, the flag it
        // clears is not overwritten afterwards.
        slot.announced = true;
        Send(handler, kLoaded, "", name);
    }
}

void LocalAdService::Send(const Handler& handler, int eventCode, const std::string& errorText,
                          const char* name) {
    // Logged even when no handler is set, for example "banner event SHOW_FAIL: No fill".
    Diagnostic(std::string(name) + " event " + EventName(eventCode) +
               (errorText.empty() ? "" : ": " + errorText));
    // The handler may replace itself while it runs; call a copy.
    if (Handler call = handler) {
        call(eventCode, errorText);
    }
}

void LocalAdService::Diagnostic(const std::string& text) const {
    if (logging_ && log_) {
        log_(LogTag() + " " + text);
    }
}

void LocalAdService::CloseInterstitial() {
    // The state changes before the close event, so the handler already finds the advertisement
    // hidden and the next load started.
    interstitialShown_ = false;
    interstitial_.StartLoading();
    Send(interstitialHandler_, kClose, "", "interstitial");
}

}  // namespace engine

// The game's own advertising network: simulated loading, the event codes a real network sends, and the
// banner and full-screen advertisement drawn over the scene.
#include "platform/services/LocalAdService.h"

#include "platform/input/Input.h"
#include "platform/render/RenderList.h"

namespace engine {

namespace {

constexpr float kScreenWidth = Input::kReferenceWidth;
constexpr float kScreenHeight = Input::kReferenceHeight;
constexpr float kCloseMargin = 36;
constexpr const char* kFont = "DejaVuSans.ttf";
constexpr const char* kBoldFont = "DejaVuSans-Bold.ttf";

constexpr int kClose = 0;
constexpr int kClick = 2;
constexpr int kLoaded = 3;
constexpr int kShowSuccess = 4;
constexpr int kShowFail = 5;

constexpr Color kBannerBack = Color::FromBytes(250, 246, 236);
constexpr Color kBannerEdge = Color::FromBytes(214, 120, 38);
constexpr Color kInk = Color::FromBytes(38, 44, 52);
constexpr Color kMutedInk = Color::FromBytes(110, 116, 124);
constexpr Color kTeaOrange = Color::FromBytes(232, 140, 48);
constexpr Color kPanelBack = Color::FromBytes(22, 36, 58);
constexpr Color kPanelBand = Color::FromBytes(40, 82, 130);
constexpr Color kSneakerMint = Color::FromBytes(96, 214, 176);
constexpr Color kCloseBack = Color::FromBytes(236, 238, 242);

void AddEllipse(RenderList& list, const Rect& box, Color colour) {
    DrawQuad quad;
    quad.corners = {Vec2{box.XMin(), box.YMax()}, Vec2{box.XMax(), box.YMax()}, Vec2{box.XMax(), box.YMin()},
                    Vec2{box.XMin(), box.YMin()}};
    quad.colour = colour;
    quad.ellipse = true;
    list.AddQuad(quad);
}

// A frame made of four strips, drawn inside the rectangle.
void AddFrame(RenderList& list, const Rect& box, float thickness, Color colour) {
    list.AddRect({box.x, box.y, box.width, thickness}, colour);
    list.AddRect({box.x, box.YMax() - thickness, box.width, thickness}, colour);
    list.AddRect({box.x, box.y, thickness, box.height}, colour);
    list.AddRect({box.XMax() - thickness, box.y, thickness, box.height}, colour);
}

}  // namespace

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

void LocalAdService::SetBannerAlignment(int flags) {
    bannerAlignment_ = flags;
    Diagnostic("banner alignment " + std::to_string(flags));
}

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
    bannerShown_ = false;
    Send(bannerHandler_, kClose, "", "banner");
}

void LocalAdService::ShowInterstitial() {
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
    const Touch& touch = input.GetTouch(0);
    if (touch.phase == TouchPhase::Ended) {
        if (InterstitialCloseButton().Contains(touch.position)) {
            CloseInterstitial();
        } else {
            Send(interstitialHandler_, kClick, "", "interstitial");
        }
    }
    // Nothing under a full-screen advertisement may be touched, whatever the phase.
    return true;
}

void LocalAdService::Update(float realDeltaTime) {
    AdvanceLoading(banner_, realDeltaTime, "banner");
    AdvanceLoading(interstitial_, realDeltaTime, "interstitial");
    Announce(banner_, bannerHandler_, "banner");
    Announce(interstitial_, interstitialHandler_, "interstitial");
}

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
    return {kScreenWidth - kCloseMargin - kCloseButtonSize, kCloseMargin, kCloseButtonSize, kCloseButtonSize};
}

void LocalAdService::Draw(RenderList& list) const {
    if (bannerShown_) {
        const Rect box = BannerRect();
        list.AddRect(box, kBannerBack);
        AddFrame(list, box, 4, kBannerEdge);
        list.AddLabel("Advertisement", kFont, 20, kMutedInk, {box.x + 16, box.y + 8, 300, 28},
                      TextAlignment::UpperLeft);
        AddEllipse(list, {box.x + 24, box.y + 42, 104, 104}, kTeaOrange);
        // Sized to stay on one line each between the picture and the button, measured with DejaVu.
        list.AddLabel("Brightkettle Tea", kBoldFont, 36, kInk, {box.x + 148, box.y + 40, 410, 60},
                      TextAlignment::MiddleLeft);
        list.AddLabel("A sunny cup in three minutes", kFont, 24, kMutedInk,
                      {box.x + 148, box.y + 100, 410, 44}, TextAlignment::MiddleLeft);
        const Rect action{box.XMax() - 156, box.y + 60, 132, 70};
        list.AddRect(action, kTeaOrange);
        list.AddLabel("Try it", kBoldFont, 30, Color::White(), action, TextAlignment::MiddleCenter);
    }
    if (interstitialShown_) {
        list.AddRect({0, 0, kScreenWidth, kScreenHeight}, kPanelBack);
        list.AddRect({0, 0, kScreenWidth, 212}, kPanelBand);
        list.AddLabel("Advertisement", kFont, 34, Color::FromBytes(200, 214, 232), {48, 70, 600, 72},
                      TextAlignment::MiddleLeft);
        AddEllipse(list, {190, 420, 700, 700}, kSneakerMint);
        AddEllipse(list, {330, 560, 420, 420}, kPanelBack);
        list.AddLabel("Cloudstep Runners", kBoldFont, 84, Color::White(), {40, 1180, 1000, 150},
                      TextAlignment::MiddleCenter);
        list.AddLabel("Shoes so light the pavement forgets you were there.", kFont, 46,
                      Color::FromBytes(200, 214, 232), {90, 1340, 900, 140}, TextAlignment::MiddleCenter);
        const Rect action{290, 1580, 500, 130};
        list.AddRect(action, kSneakerMint);
        list.AddLabel("Find your pair", kBoldFont, 50, kPanelBack, action, TextAlignment::MiddleCenter);

        const Rect close = InterstitialCloseButton();
        list.AddRect(close, kCloseBack);
        const float inset = close.width * 0.28F;
        const Color crossColour = kInk;
        list.AddLine({{close.XMin() + inset, close.YMin() + inset},
                      {close.XMax() - inset, close.YMax() - inset},
                      10,
                      crossColour});
        list.AddLine({{close.XMax() - inset, close.YMin() + inset},
                      {close.XMin() + inset, close.YMax() - inset},
                      10,
                      crossColour});
    }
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

void LocalAdService::Announce(Slot& slot, const Handler& handler, const char* name) {
    if (!slot.Ready()) {
        slot.announced = false;
        return;
    }
    if (!slot.announced) {
        slot.announced = true;
        Send(handler, kLoaded, "", name);
    }
}

void LocalAdService::Send(const Handler& handler, int eventCode, const std::string& errorText,
                          const char* name) {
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
    interstitialShown_ = false;
    interstitial_.StartLoading();
    Send(interstitialHandler_, kClose, "", "interstitial");
}

}  // namespace engine

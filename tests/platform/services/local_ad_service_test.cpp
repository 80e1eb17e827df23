// The local advertising network: loading time, forced readiness, the events each call sends, touches on
// the full-screen advertisement, banner placement and what is drawn.
#include "platform/input/Input.h"
#include "platform/render/RenderList.h"
#include "platform/services/LocalAdService.h"
#include "platform/services/LocalAdView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using engine::AdService;
using engine::LocalAdService;
using engine::TouchPhase;
using engine::Vec2;

// Drives the local ad service by hand and compares the events it sends with exact lists. The
// fixture's handlers turn every banner and interstitial callback into an Event in one shared
// vector, so order across both kinds counts. Time passes only through Advance or a direct Update,
// touches only through Touch, and Take empties the list between phases. Loading needs Initialize
// and then time, while SetReadiness bypasses both, which lets the table-driven cases run without
// any clock. The last tests read the render list a view produces.
struct Event {
    std::string ad;
    int code;
    std::string error;
    bool operator==(const Event&) const = default;
};

// Gives readable failures, for example "banner:5 No fill", or just "banner:4" when there is no
// error text. It must stay in Event's namespace, where GoogleTest finds it by argument-dependent
// lookup.
std::ostream& operator<<(std::ostream& out, const Event& event) {
    return out << event.ad << ":" << event.code << (event.error.empty() ? "" : " " + event.error);
}

// These values must agree with the names checked in NamesEveryEventCode: 0 CLOSE, 2 CLICK, 3
// LOADED, 4 SHOW_SUCCESS, 5 SHOW_FAIL. The codes without a constant are not expected as events by
// the tests here.
constexpr int kClose = 0;
constexpr int kClick = 2;
constexpr int kLoaded = 3;
constexpr int kShowSuccess = 4;
constexpr int kShowFail = 5;

class LocalAdServiceTest : public ::testing::Test {
protected:
    // The handlers capture this and go in before any test code runs, so no event is missed. Each
    // adds its own label, since the callback carries only a code and an error text.
    LocalAdServiceTest() {
        ads.SetBannerHandler([this](int code, const std::string& error) {
            events.push_back({"banner", code, error});
        });
        ads.SetInterstitialHandler([this](int code, const std::string& error) {
            events.push_back({"interstitial", code, error});
        });
    }

    // Runs whole frames of 1/60 s until the time is reached, so it can overshoot by up to a frame,
    // and zero seconds runs none. Tests therefore check well to either side of a limit, not
    // exactly on it.
    void Advance(float seconds) {
        constexpr float kFrame = 1.0F / 60.0F;
        for (float passed = 0; passed < seconds; passed += kFrame) {
            ads.Update(kFrame);
        }
    }

    // The touch is set first, then BeginFrame opens the input frame, and only then does the
    // service look at it. The result tells whether the service kept the touch; false leaves it to
    // the game. No update runs here, so events that follow come from the touch itself.
    bool Touch(TouchPhase phase, Vec2 position) {
        input.SetTouch(phase, position);
        input.BeginFrame();
        return ads.HandleTouch(input);
    }

    // Hands over the events and leaves the list empty, so each expectation covers only what was
    // sent since the previous Take.
    std::vector<Event> Take() { return std::exchange(events, {}); }

    // Declared before ads, whose log callback writes into it: members are built in this order and
    // destroyed in reverse, so the vector outlives the service.
    std::vector<std::string> logged;
    LocalAdService ads{[this](const std::string& line) { logged.push_back(line); }};
    engine::Input input;
    std::vector<Event> events;
};

// Brackets the load time between about 1.4 and 1.6 seconds after Initialize. The three seconds
// before it must not count towards loading.
TEST_F(LocalAdServiceTest, BothAdvertisementsLoadAfterTheLoadTime) {
    Advance(3);
    EXPECT_FALSE(ads.IsBannerReady()) << "nothing loads before Initialize";

    ads.Initialize();
    Advance(1.4F);
    EXPECT_FALSE(ads.IsBannerReady());
    EXPECT_FALSE(ads.IsInterstitialReady());
    EXPECT_TRUE(Take().empty());

    Advance(0.2F);
    EXPECT_TRUE(ads.IsBannerReady());
    EXPECT_TRUE(ads.IsInterstitialReady());
    // Both finish in the same stretch of time, and the banner's event must come first.
    EXPECT_EQ(Take(), (std::vector<Event>{{"banner", kLoaded, ""}, {"interstitial", kLoaded, ""}}));

    Advance(2);
    EXPECT_TRUE(Take().empty()) << "LOADED comes once per advertisement";
}

TEST_F(LocalAdServiceTest, ForcedReadinessHoldsAgainstTheLoading) {
    // The first argument forces the banner, the second the interstitial; nullopt leaves that one
    // to normal loading. Here the banner is held back while the interstitial loads as usual.
    ads.SetReadiness(false, std::nullopt);
    ads.Initialize();
    Advance(3);
    EXPECT_FALSE(ads.IsBannerReady());
    EXPECT_TRUE(ads.IsInterstitialReady());
    EXPECT_EQ(Take(), (std::vector<Event>{{"interstitial", kLoaded, ""}}));

    // Turns both round: the banner becomes ready without loading, and the interstitial, though
    // already loaded, counts as not ready.
    ads.SetReadiness(true, false);
    EXPECT_TRUE(ads.IsBannerReady());
    EXPECT_FALSE(ads.IsInterstitialReady());
    // Announced from the next update, not from the driver's call.
    EXPECT_TRUE(Take().empty());
    ads.Update(0.016F);
    // Only the change to ready is announced; the interstitial's loss of readiness sends nothing.
    EXPECT_EQ(Take(), (std::vector<Event>{{"banner", kLoaded, ""}}));
}

// One row of the table: the forced readiness, the calls to make, the exact events in order, and
// which advertisements must be up afterwards.
struct CallCase {
    const char* name;
    bool bannerReady;
    bool interstitialReady;
    std::function<void(LocalAdService&)> calls;
    std::vector<Event> expected;
    bool bannerShown;
    bool interstitialShown;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const CallCase& c, std::ostream* out) {
    *out << c.name;
}

class LocalAdServiceCallTest : public LocalAdServiceTest, public ::testing::WithParamInterface<CallCase> {};

TEST_P(LocalAdServiceCallTest, SendsTheEventsOfARealNetwork) {
    const CallCase& call = GetParam();
    // Forced readiness needs neither Initialize nor time. Its LOADED event would come with the
    // next update, and as none runs, the expected lists hold only what the calls send before
    // returning.
    ads.SetReadiness(call.bannerReady, call.interstitialReady);
    call.calls(ads);
    EXPECT_EQ(events, call.expected);
    EXPECT_EQ(ads.BannerShown(), call.bannerShown);
    EXPECT_EQ(ads.InterstitialShown(), call.interstitialShown);
}

// The two flags after each name are banner and interstitial readiness; the two at the end are what
// must be shown. The last argument turns the case name into the test's name, so names must be
// unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Calls, LocalAdServiceCallTest,
    ::testing::Values(
        CallCase{"ShowReadyBanner",
                 true,
                 false,
                 [](LocalAdService& a) { a.ShowBanner(); },
                 {{"banner", kShowSuccess, ""}},
                 true,
                 false},
        CallCase{"ShowUnreadyBanner",
                 false,
                 false,
                 [](LocalAdService& a) { a.ShowBanner(); },
                 {{"banner", kShowFail, "No fill"}},
                 false,
                 false},
        CallCase{"HideShownBanner",
                 true,
                 false,
                 [](LocalAdService& a) {
                     // Hiding a banner that is up sends CLOSE; the next case shows that hiding one
                     // that was never shown sends nothing.
                     a.ShowBanner();
                     a.HideBanner();
                 },
                 {{"banner", kShowSuccess, ""}, {"banner", kClose, ""}},
                 false,
                 false},
        CallCase{
            "HideHiddenBanner", true, false, [](LocalAdService& a) { a.HideBanner(); }, {}, false, false},
        CallCase{"ShowReadyInterstitial",
                 false,
                 true,
                 [](LocalAdService& a) { a.ShowInterstitial(); },
                 {{"interstitial", kShowSuccess, ""}},
                 false,
                 true},
        CallCase{"ShowUnreadyInterstitial",
                 true,
                 false,
                 [](LocalAdService& a) { a.ShowInterstitial(); },
                 {{"interstitial", kShowFail, "No fill"}},
                 false,
                 false},
        CallCase{"ShowInterstitialTwice",
                 false,
                 true,
                 [](LocalAdService& a) {
                     // The second call fails because of the first, not for lack of an
                     // advertisement, hence the different error text. The refusal must leave the
                     // first one up.
                     a.ShowInterstitial();
                     a.ShowInterstitial();
                 },
                 {{"interstitial", kShowSuccess, ""}, {"interstitial", kShowFail, "Already showing"}},
                 false,
                 true}),
    [](const ::testing::TestParamInfo<CallCase>& info) { return std::string(info.param.name); });

TEST_F(LocalAdServiceTest, TheInterstitialTakesEveryTouchAndClosesOnlyOnItsButton) {
    ads.Initialize();
    Advance(2);
    ads.ShowInterstitial();
    // Discards the two LOADED events and the SHOW_SUCCESS, so that the touches below are judged on
    // their own.
    Take();
    const engine::Rect close = ads.InterstitialCloseButton();
    const Vec2 onClose{close.x + close.width / 2, close.y + close.height / 2};

    // Began and Moved are kept from the game but send nothing. The click is counted when the
    // finger lifts, here away from the close button.
    EXPECT_TRUE(Touch(TouchPhase::Began, {540, 960}));
    EXPECT_TRUE(Touch(TouchPhase::Moved, {540, 980}));
    EXPECT_TRUE(Take().empty());
    EXPECT_TRUE(Touch(TouchPhase::Ended, {540, 980}));
    EXPECT_EQ(Take(), (std::vector<Event>{{"interstitial", kClick, ""}}));
    EXPECT_TRUE(ads.InterstitialShown()) << "a click leaves the advertisement up";

    EXPECT_TRUE(Touch(TouchPhase::Began, onClose));
    EXPECT_TRUE(Touch(TouchPhase::Ended, onClose));
    EXPECT_EQ(Take(), (std::vector<Event>{{"interstitial", kClose, ""}}));
    EXPECT_FALSE(ads.InterstitialShown());
    EXPECT_FALSE(Touch(TouchPhase::Began, {540, 960})) << "touches reach the game again";

    // The next one loads from the close on.
    EXPECT_FALSE(ads.IsInterstitialReady());
    // Loading restarts at the close and takes the same time as the first load. The touches since
    // then ran no update, so the count begins at zero here.
    Advance(1.4F);
    EXPECT_FALSE(ads.IsInterstitialReady());
    Advance(0.2F);
    EXPECT_TRUE(ads.IsInterstitialReady());
    EXPECT_EQ(Take(), (std::vector<Event>{{"interstitial", kLoaded, ""}}));
}

// Forced readiness outranks the reload that normally follows a close, so the interstitial is ready
// at once, with no update in between.
TEST_F(LocalAdServiceTest, AForcedInterstitialIsReadyAgainRightAfterItsClose) {
    ads.SetReadiness(std::nullopt, true);
    ads.ShowInterstitial();
    const engine::Rect close = ads.InterstitialCloseButton();
    // The release alone closes it, without a Began before, and one unit inside the button's corner
    // is enough.
    Touch(TouchPhase::Ended, {close.x + 1, close.y + 1});
    EXPECT_FALSE(ads.InterstitialShown());
    EXPECT_TRUE(ads.IsInterstitialReady());
}

// The touch lies inside the shown banner and is still refused, unlike with the interstitial, which
// keeps touches anywhere on the screen.
TEST_F(LocalAdServiceTest, TheBannerLeavesTouchesToTheGame) {
    ads.SetReadiness(true, std::nullopt);
    ads.ShowBanner();
    const engine::Rect banner = ads.BannerRect();
    EXPECT_FALSE(Touch(TouchPhase::Began, {banner.x + 10, banner.y + 10}));
}

// The flags combine a vertical and a horizontal choice with |; x and y are the expected corner of
// the banner.
struct AlignmentCase {
    const char* name;
    int flags;
    float x;
    float y;
};

void PrintTo(const AlignmentCase& c, std::ostream* out) {
    *out << c.name;
}

class LocalAdServiceAlignmentTest : public LocalAdServiceTest,
                                    public ::testing::WithParamInterface<AlignmentCase> {};

// The rectangle follows from the alignment alone, so the banner needs to be neither ready nor
// shown.
TEST_P(LocalAdServiceAlignmentTest, PlacesTheBannerByItsFlags) {
    ads.SetBannerAlignment(GetParam().flags);
    EXPECT_EQ(ads.BannerAlignment(), GetParam().flags);
    EXPECT_EQ(ads.BannerRect(), (engine::Rect{GetParam().x, GetParam().y, 720, 170}));
}

// The numbers come from a 720 x 170 banner on a 1080 x 1920 screen with y counted from the top:
// centred x is (1080 - 720) / 2 = 180, right is 360, bottom y is 1920 - 170 = 1750, and middle y
// is 1750 / 2 = 875.
INSTANTIATE_TEST_SUITE_P(
    Flags, LocalAdServiceAlignmentTest,
    ::testing::Values(
        AlignmentCase{"BottomCentre", AdService::kAlignBottom | AdService::kAlignHorizontalCentre, 180, 1750},
        AlignmentCase{"BottomRight", AdService::kAlignBottom | AdService::kAlignRight, 360, 1750},
        AlignmentCase{"TopLeft", AdService::kAlignTop | AdService::kAlignLeft, 0, 0},
        AlignmentCase{"MiddleRight", AdService::kAlignVerticalCentre | AdService::kAlignRight, 360, 875},
        AlignmentCase{"TopCentre", AdService::kAlignTop | AdService::kAlignHorizontalCentre, 180, 0}),
    [](const ::testing::TestParamInfo<AlignmentCase>& info) { return std::string(info.param.name); });

// The placement equals the BottomCentre case, but the alignment itself stays empty, so callers can
// tell "never set" from a deliberate choice.
TEST_F(LocalAdServiceTest, WithoutAnAlignmentTheBannerSitsAtTheBottomCentre) {
    EXPECT_FALSE(ads.BannerAlignment().has_value());
    EXPECT_EQ(ads.BannerRect(), (engine::Rect{180, 1750, 720, 170}));
}

TEST_F(LocalAdServiceTest, NamesEveryEventCode) {
    // Known codes run from -1 to 6. The last two entries lie just outside either end and must give
    // a name too.
    const std::vector<std::pair<int, std::string>> names = {
        {0, "CLOSE"},     {1, "FINISH"},   {2, "CLICK"},      {3, "LOADED"},  {4, "SHOW_SUCCESS"},
        {5, "SHOW_FAIL"}, {6, "PURCHASE"}, {-1, "LOAD_FAIL"}, {7, "UNKNOWN"}, {-2, "UNKNOWN"}};
    for (const auto& [code, name] : names) {
        EXPECT_EQ(ads.EventName(code), name) << code;
    }
    EXPECT_EQ(ads.LogTag(), "[LocalAds]");
}

TEST_F(LocalAdServiceTest, WritesTaggedDiagnosticsOnlyWithLoggingOn) {
    ads.Initialize();
    ads.ShowBanner();
    EXPECT_TRUE(logged.empty());

    ads.SetLogging(true);
    ads.ShowBanner();
    // Stops here when nothing was logged, because the loop below would pass on an empty list.
    ASSERT_FALSE(logged.empty());
    for (const std::string& line : logged) {
        // rfind with position 0 can match only at the very start, so this is a prefix test: 0 if
        // the line begins with the tag, npos otherwise.
        EXPECT_EQ(line.rfind("[LocalAds] ", 0), 0U) << line;
    }
}

// Compares the whole text of an item; a longer text that merely contains the words does not count.
bool HasText(const engine::RenderList& list, const std::string& text) {
    for (const auto& item : list.Items()) {
        if (item.kind == engine::DrawItem::Kind::Text && item.text.text == text) {
            return true;
        }
    }
    return false;
}

TEST_F(LocalAdServiceTest, DrawsOnlyWhatIsShown) {
    engine::RenderList list;
    engine::LocalAdView(ads).Draw(list);
    EXPECT_TRUE(list.Items().empty());

    ads.SetReadiness(true, true);
    ads.SetBannerAlignment(AdService::kAlignTop | AdService::kAlignRight);
    ads.ShowBanner();
    engine::LocalAdView(ads).Draw(list);
    ASSERT_FALSE(list.Items().empty());
    EXPECT_TRUE(HasText(list, "Advertisement"));
    // Everything of the banner lies inside its strip.
    const engine::Rect strip = ads.BannerRect();
    // Only quads are checked, as they carry corners. With the top right alignment the strip runs
    // from x 360 to 1080 and y 0 to 170.
    for (const auto& item : list.Items()) {
        if (item.kind == engine::DrawItem::Kind::Quad) {
            for (const Vec2 corner : item.quad.corners) {
                EXPECT_GE(corner.x, strip.XMin());
                EXPECT_LE(corner.x, strip.XMax());
                EXPECT_GE(corner.y, strip.YMin());
                EXPECT_LE(corner.y, strip.YMax());
            }
        }
    }

    // Removes the banner's items from the earlier draw. The banner is still shown and may be drawn
    // again, so the check below looks for one covering quad among whatever is there.
    list.Clear();
    ads.ShowInterstitial();
    engine::LocalAdView(ads).Draw(list);
    const auto& items = list.Items();
    // Two opposite corners, (0, 0) and (1080, 1920), are enough to recognise a quad that fills the
    // screen.
    const bool coversScreen = std::any_of(items.begin(), items.end(), [](const engine::DrawItem& item) {
        return item.kind == engine::DrawItem::Kind::Quad && item.quad.corners[3] == Vec2{0, 0} &&
               item.quad.corners[1] == Vec2{1080, 1920};
    });
    EXPECT_TRUE(coversScreen);
}

}  // namespace

// The game in a real window on a virtual display: it opens, draws the scene and takes screenshots
// of what the window shows.
#include "support/DriverProcess.h"
#include "support/TestSupport.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

using nlohmann::json;

namespace {

// How many distinct colours a screenshot holds (sampled on a grid), and whether it was readable.
std::size_t DistinctColours(const std::filesystem::path& file) {
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (loaded == nullptr) {
        return 0;
    }
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    std::set<std::uint32_t> colours;
    const auto* pixels = static_cast<const std::uint8_t*>(surface->pixels);
    for (int y = 0; y < surface->h; y += 7) {
        for (int x = 0; x < surface->w; x += 7) {
            const auto* p = pixels + y * surface->pitch + x * 4;
            colours.insert(static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 |
                           p[2]);
        }
    }
    SDL_FreeSurface(surface);
    return colours.size();
}

std::vector<std::string> Texts(testsupport::DriverProcess& driver) {
    std::vector<std::string> texts;
    const json answer = driver.Send({{"cmd", "texts"}});
    for (const auto& entry : answer["texts"]) {
        texts.push_back(entry["text"]);
    }
    return texts;
}

bool Has(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST(WindowSmokeTest, TheWindowShowsTheMenusAndALevel) {
    const auto data = testsupport::TempDir("window");
    // The display's own libraries (dbus, the GL driver) keep memory for the life of the process, so a
    // sanitizer build checks this run for errors but not for leaks.
    testsupport::DriverProcess driver({"--data-dir", data.string(), "--window", "540x960"}, false,
                                      {"env", "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1", "xvfb-run",
                                       "-a", "-s", "-screen 0 1024x1280x24"});
    json answer = driver.Send({{"cmd", "step"}, {"frames", 5}});
    ASSERT_EQ(answer["ok"], true) << answer.dump();
    EXPECT_EQ(answer["name"], "MainMenu");
    EXPECT_TRUE(Has(Texts(driver), "LEVEL SELECT"));
    const auto menuShot = data / "menu.png";
    ASSERT_EQ(driver.Send({{"cmd", "screenshot"}, {"path", menuShot.string()}})["ok"], true);
    EXPECT_GT(DistinctColours(menuShot), 20U);

    ASSERT_EQ(driver.Send({{"cmd", "press"}, {"text", "LEVEL SELECT"}})["ok"], true);
    driver.Send({{"cmd", "step"}, {"frames", 2}});
    EXPECT_EQ(driver.Send({{"cmd", "scene"}})["name"], "LevelSelection");
    ASSERT_EQ(driver.Send({{"cmd", "load"}, {"scene", "Level1"}})["ok"], true);
    driver.Send({{"cmd", "step"}, {"frames", 120}});
    const auto levelShot = data / "level.png";
    ASSERT_EQ(driver.Send({{"cmd", "screenshot"}, {"path", levelShot.string()}})["ok"], true);
    EXPECT_GT(DistinctColours(levelShot), 20U);
    // The head-up display's counts are on screen as decimal numbers.
    const auto texts = Texts(driver);
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const std::string& t) {
        return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
    }));
    EXPECT_EQ(driver.Send({{"cmd", "quit"}})["ok"], true);
    EXPECT_EQ(driver.Finish(), 0);
}

}  // namespace

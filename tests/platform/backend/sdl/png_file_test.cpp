// Writing screenshots: a picture that cannot be written completely is an error with its reason, and
// neither the destination nor a temporary file is left behind half written.
#include "support/TestSupport.h"

#include "platform/backend/sdl/PngFile.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

// Each test gets a folder from TempDir and a 64 by 64 surface, passes the surface to SavePngFile
// and then looks at the folder, so that both the returned result and what was left on disk are
// checked. The surface is made before each test and freed after it. Leftovers is given the names a
// test put there or asked for, and reports whatever else it finds.
class PngFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = testsupport::TempDir("png-file");
        // Noise, so that the PNG cannot be compressed to almost nothing.
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface_, nullptr);
        auto* pixels = static_cast<Uint32*>(surface_->pixels);
        Uint32 state = 12345;
        // Rows are filled as one run without looking at pitch: 64 pixels of 4 bytes make 256
        // bytes, a multiple of four, so SDL adds no padding.
        for (int i = 0; i < 64 * 64; ++i) {
            // Unsigned arithmetic wraps instead of overflowing, and the fixed start value gives
            // the same noise in each run.
            state = state * 1664525U + 1013904223U;
            pixels[i] = state | 0xFF000000U;
        }
    }
    // GoogleTest calls TearDown even when an assertion in SetUp failed; SDL_FreeSurface does
    // nothing with null.
    void TearDown() override { SDL_FreeSurface(surface_); }

    // Everything in the folder apart from the given names.
    std::vector<std::string> Leftovers(const std::vector<std::string>& expected = {}) const {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            const std::string name = entry.path().filename().string();
            if (std::find(expected.begin(), expected.end(), name) == expected.end()) {
                found.push_back(name);
            }
        }
        return found;
    }

    fs::path folder_;
    SDL_Surface* surface_ = nullptr;
};

TEST_F(PngFileTest, WritesAPictureThatDecodesAndReplacesAnOldOne) {
    const fs::path file = folder_ / "shot.png";
    // The temporary stream closes at the end of the statement, so the old content is on disk
    // before the save.
    std::ofstream(file) << "old";
    std::string error;
    ASSERT_TRUE(engine::SavePngFile(surface_, file, error)) << error;
    SDL_Surface* loaded = IMG_Load(file.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    EXPECT_EQ(loaded->w, 64);
    SDL_FreeSurface(loaded);
    EXPECT_EQ(Leftovers({"shot.png"}), std::vector<std::string>{});
}

TEST_F(PngFileTest, RefusesDestinationsThatCannotHoldThePicture) {
    fs::create_directory(folder_ / "a-folder");
    struct Case {
        const char* name;
        // A std::string, because the NUL case needs a path that goes on after the byte where a C
        // string ends.
        std::string path;
        const char* reason;
    };
    const std::vector<Case> cases{
        {"device", "/dev/full", "not a regular file"},
        {"missing folder", (folder_ / "nowhere" / "shot.png").string(), "No such file"},
        {"folder", (folder_ / "a-folder").string(), "not a regular file"},
        {"NUL byte", (folder_ / "a").string() + std::string(1, '\0') + "b.png", "NUL"},
        {"line break", (folder_ / "a\nb.png").string(), "control character"},
    };
    for (const Case& item : cases) {
        std::string error;
        EXPECT_FALSE(engine::SavePngFile(surface_, item.path, error)) << item.name;
        EXPECT_NE(error.find(item.reason), std::string::npos) << item.name << ": " << error;
    }
    // The device node must still be a character device: a save that renamed its result over the
    // path would have replaced it.
    struct stat device {};
    ASSERT_EQ(::stat("/dev/full", &device), 0);
    EXPECT_TRUE(S_ISCHR(device.st_mode));
    EXPECT_EQ(Leftovers({"a-folder"}), std::vector<std::string>{});
}

TEST_F(PngFileTest, AFullDiskIsAnErrorAndLeavesNoPartialFile) {
    // A file-size limit stands for a full disk: writes past it fail (with the signal ignored).
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // Only the soft limit is lowered, so the process may raise it again without privileges.
    small.rlim_cur = 512;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string error;
    // The result is kept and checked after the limit and the signal handler are restored, since
    // both apply to the whole process.
    const bool saved_ok = engine::SavePngFile(surface_, folder_ / "shot.png", error);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(saved_ok);
    EXPECT_NE(error.find("write"), std::string::npos) << error;
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});
}

}  // namespace

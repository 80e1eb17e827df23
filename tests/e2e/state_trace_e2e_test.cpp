// Every level played by the bot, compared frame by frame with a stored trace of the game's state: the
// state dump's digest (every scene object's placement and reflected fields, the game speed and clock,
// the stored preferences) of every frame of the first half minute, then of one frame in thirty, over the
// first two and a half minutes of each level, and the bot's result at that point. The physics, the target
// choice and the renderer may be made faster, never different: the first frame that differs fails the
// test. A change of the rules on purpose regenerates the traces (the failure message says how).
#include "support/TestSupport.h"

#include "app/Autoplay.h"
#include "platform/render/Renderer.h"
#include "platform/scenes/SceneManager.h"
#include "platform/state/StateDigest.h"
#include "platform/state/StateDump.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

using nlohmann::json;

namespace {

// Every frame of the first half minute of play is compared, then one frame in thirty, for at most two
// and a half minutes of play (the shorter levels end before): a whole campaign digested frame by frame
// would take most of an hour in the debug build.
constexpr long kEveryFrameUntil = 30L * 60;
constexpr long kThenEvery = 30;
constexpr long kMostFrames = 150L * 60;
constexpr const char* kRegenerate = "PATHGUARD_REGENERATE_STATE_TRACES";
constexpr const char* kDumpFrame = "PATHGUARD_STATE_DUMP_FRAME";
constexpr const char* kCompareWith = "PATHGUARD_STATE_COMPARE";

std::filesystem::path TraceFile(const std::string& level) {
    return testsupport::FixturesDir() / "state_traces" / (level + ".trace");
}

// A dumped state as a file: one JSON line per entry, so that two files can be read back and compared.
void WriteDump(const engine::StateDump& dump, const std::filesystem::path& file) {
    std::ofstream out(file);
    for (const engine::StateEntry& entry : dump.Entries()) {
        out << json{{"id", entry.objectId},
                    {"object", entry.object},
                    {"field", entry.field},
                    {"value", entry.value}}
                   .dump()
            << "\n";
    }
}

engine::StateDump ReadDump(const std::filesystem::path& file) {
    engine::StateDump dump;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        const json entry = json::parse(line, nullptr, false);
        if (entry.is_object()) {
            dump.Add({entry.value("id", engine::ObjectId{0}), entry.value("object", ""),
                      entry.value("field", ""), entry.value("value", "")});
        }
    }
    return dump;
}

// Takes the digest at the end of every frame, wherever the frame was run from (the bot runs its own).
class TraceRenderer : public engine::Renderer {
public:
    TraceRenderer(engine::Engine& engine, long dumpFrame) : engine_(engine), dumpFrame_(dumpFrame) {}

    void Draw(const engine::RenderList& /*list*/) override {
        const long frame = frame_++;
        if (frame == kMostFrames) {
            engine_.GetSceneManager().Quit();  // the bot's game stops after this frame
        }
        if (frame >= kEveryFrameUntil && frame % kThenEvery != 0 && frame != dumpFrame_) {
            return;
        }
        digests.emplace_back(frame, digest_.Take(engine_));
        if (frame == dumpFrame_) {
            dumped = engine::StateDump::Take(engine_);
        }
    }
    bool SaveScreenshot(const engine::RenderList& /*list*/, const std::filesystem::path& /*file*/,
                        std::string& error) override {
        error = "no pictures in a state trace";
        return false;
    }

    // (frame, digest) of the frames compared.
    std::vector<std::pair<long, std::uint64_t>> digests;
    engine::StateDump dumped;

private:
    engine::Engine& engine_;
    engine::StateDigest digest_;
    long dumpFrame_;
    long frame_ = 0;
};

using Trace = std::vector<std::pair<long, std::uint64_t>>;

struct StoredTrace {
    std::string result;
    Trace digests;
};

StoredTrace ReadTrace(const std::filesystem::path& file) {
    StoredTrace stored;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("# result ", 0) == 0) {
            stored.result = line.substr(9);
        } else if (!line.empty() && line[0] != '#') {
            std::istringstream fields(line);
            long frame = 0;
            std::string digest;
            fields >> frame >> digest;
            stored.digests.emplace_back(frame, std::stoull(digest, nullptr, 16));
        }
    }
    return stored;
}

void WriteTrace(const std::filesystem::path& file, const std::string& level, const Trace& digests,
                const json& result) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file);
    out << "# " << level << " played by the builder bot: the state digest of each frame compared\n";
    out << "# result " << result.dump() << "\n";
    for (const auto& [frame, digest] : digests) {
        out << frame << " " << engine::StateDump::Hex(digest) << "\n";
    }
}

class StateTrace : public testing::TestWithParam<std::string> {};

TEST_P(StateTrace, EveryFrameOfTheBotsGameMatchesTheStoredTrace) {
    const std::string& level = GetParam();
    const char* dumpAt = std::getenv(kDumpFrame);
    const long dumpFrame = dumpAt != nullptr ? std::atol(dumpAt) : -1;
    auto engine = testsupport::MakeEngine(testsupport::ContentDir());
    TraceRenderer trace(*engine, dumpFrame);
    engine->SetRenderer(&trace);
    json result = app::PlayLevel(*engine, level, "builder");
    result.erase("wallMs");
    engine->SetRenderer(nullptr);
    if (dumpFrame >= 0) {
        // The reference is read before this run writes anything, and each run's dump is named by its
        // process: the file of an earlier run passed back as the reference is never overwritten first
        // (which would compare the dump with itself), and two runs at once keep their own files.
        std::optional<engine::StateDump> reference;
        if (const char* path = std::getenv(kCompareWith); path != nullptr) {
            ASSERT_TRUE(std::filesystem::is_regular_file(path))
                << "no state dump to compare with at " << path;
            reference = ReadDump(path);
        }
        const auto file = std::filesystem::temp_directory_path() /
                          ("pathguard-state-" + level + "-frame" + std::to_string(dumpFrame) + "-" +
                           std::to_string(getpid()) + ".jsonl");
        WriteDump(trace.dumped, file);
        std::cout << "state of " << level << " at frame " << dumpFrame << ": " << file << "\n";
        if (reference.has_value()) {
            const std::optional<std::string> difference =
                engine::StateDump::FirstDifference(*reference, trace.dumped);
            EXPECT_FALSE(difference.has_value()) << level << " at frame " << dumpFrame << ": " << *difference;
        }
    }

    const auto file = TraceFile(level);
    if (std::getenv(kRegenerate) != nullptr) {
        WriteTrace(file, level, trace.digests, result);
        GTEST_SKIP() << "wrote " << file;
    }
    const StoredTrace stored = ReadTrace(file);
    ASSERT_FALSE(stored.digests.empty()) << "no stored trace " << file;
    const std::string howTo =
        std::string("\nIf the game's rules changed on purpose, regenerate every trace with\n  ") +
        kRegenerate +
        "=1 build/debug/tests/app_tests --gtest_filter='Levels/StateTrace.*'\nTo see where the states part, "
        "run the test with " +
        kDumpFrame +
        "=N on the commit the trace was made from (it writes the whole state at frame N), then "
        "here with " +
        kDumpFrame + "=N and " + kCompareWith +
        "=that-file: it names the first object and "
        "field that differ.";
    const Trace& now = trace.digests;
    std::size_t i = 0;
    while (i < stored.digests.size() && i < now.size() && stored.digests[i] == now[i]) {
        ++i;
    }
    if (i < stored.digests.size() && i < now.size()) {
        ADD_FAILURE() << level << ": the state first differs at frame " << now[i].first << " (stored "
                      << engine::StateDump::Hex(stored.digests[i].second) << " at frame "
                      << stored.digests[i].first << ", now " << engine::StateDump::Hex(now[i].second)
                      << "); the game ended " << result.dump() << howTo;
    } else if (i < stored.digests.size() || i < now.size()) {
        ADD_FAILURE() << level << ": every compared frame matches, but the game lasted " << now.size()
                      << " compared frames and the trace holds " << stored.digests.size() << howTo;
    }
    EXPECT_EQ(result.dump(), stored.result) << level << howTo;
}

INSTANTIATE_TEST_SUITE_P(Levels, StateTrace,
                         testing::Values("HelpLevel", "Level1", "Level2", "Level3", "Level4", "Level5",
                                         "Level6", "Level7", "Level8", "Level9", "Level10", "Level11",
                                         "Level12", "Level13", "Level14", "Level15"),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace

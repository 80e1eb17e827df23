// The stress scene's state, digested after every frame, with one enemy killed and replaced every third
// frame so that contacts keep beginning and ending: a program built before and one built after a change
// to the frame's machinery must print the same lines. Usage: pathguard_stress_digest [frames [enemies...]]
// (600 frames of 300, 1,500 and 5,000 enemies by default).
#include "BenchEngine.h"
#include "StressScene.h"

#include "platform/engine/Engine.h"
#include "platform/physics/Physics2D.h"
#include "platform/state/StateDigest.h"

#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
    constexpr float kFrameTime = 1.0F / 60.0F;
    constexpr int kKillEvery = 3;
    const long frames = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 600;
    std::vector<int> counts;
    for (int i = 2; i < argc; ++i) {
        counts.push_back(static_cast<int>(std::strtol(argv[i], nullptr, 10)));
    }
    if (counts.empty()) {
        counts = {300, 1500, 5000};
    }
    for (const int enemies : counts) {
        auto engine = bench::MakeGameEngine();
        bench::StressScene scene(*engine, enemies);
        engine::StateDigest digest;
        // Every frame's digest folded into one (FNV-style), so one line tells whether any frame differed.
        std::uint64_t combined = 0xCBF29CE484222325ULL;
        std::size_t mostContacts = 0;
        for (long frame = 0; frame < frames; ++frame) {
            if (frame % kKillEvery == 0) {
                scene.KillAndReplaceOne();
            }
            engine->Frame(kFrameTime);
            combined = (combined ^ digest.Take(*engine)) * 0x100000001B3ULL;
            mostContacts = std::max(mostContacts, engine->GetPhysics().ContactCount());
        }
        std::printf("enemies %d frames %ld kills %d contacts at most %zu digest %016" PRIx64 "\n", enemies,
                    frames, scene.Kills(), mostContacts, combined);
    }
    return 0;
}

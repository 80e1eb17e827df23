// A replay: what a game needs to be played again exactly (version, content digest, seed, first scene,
// stored preferences) and, frame by frame, every input it consumed, the changes made from outside the
// frame loop, and a digest of the state every 60 frames. The file is JSON lines (replays/README.md
// describes each line); a file is read whole and checked line by line, so that a damaged file gives a
// clear error and a file cut short plays up to its last complete line.
#pragma once

#include "platform/input/Input.h"
#include "platform/scene/Ref.h"
#include "platform/state/StateDigest.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

struct ReplayHeader {
    std::string version;
    std::string content;  // ReplayFile::ContentDigest of the content folder
    std::uint64_t seed = 1;
    std::string scene;  // loaded before the first frame; empty when the game started with none
    std::map<std::string, int> ints;
    std::map<std::string, std::string> strings;
};

// count frames of real frame time dt, each with the same touch (or none).
struct ReplayFrames {
    std::uint32_t count = 1;
    float dt = 0;
    std::optional<Touch> touch;
};

// A change made between frames: "load" (a scene name), "speed" (the game speed factor), "ads"
// (bannerReady, interstitialReady) or "store" (ready, confirm).
struct ReplayEvent {
    std::string kind;
    nlohmann::json value;
};

// An object as a digest first shows it: its entries' fields (indices into ReplayFile::fieldNames) and
// value hashes, in the order of the state dump. Its entries take the next keys, one each.
struct ReplayObject {
    ObjectId id = 0;
    std::string object;
    std::vector<std::uint32_t> fields;
    std::vector<std::uint16_t> hashes;
};

// The state after frame `frame`: its digest, and what changed since the previous digest (objects gone,
// objects new, entries with new value hashes by key), so that a departing replay can name what departed.
struct ReplayDigest {
    std::uint64_t frame = 0;
    std::uint64_t digest = 0;
    std::vector<ObjectId> gone;
    std::vector<ReplayObject> added;
    std::vector<std::pair<std::uint32_t, std::uint16_t>> changed;
};

class Engine;

// Turns the engine's state into digest records and their lines: it remembers what the file already
// holds, so each line carries only what changed, and a new object shaped like the previous one of its
// path only the hashes that differ from it.
class ReplayDigestWriter : private StateDigest::Visitor {
public:
    // The record of the engine's state as it is now and its line (with its line break).
    std::string Line(std::uint64_t frame, Engine& engine);

private:
    struct Live {
        std::vector<std::uint32_t> fields;
        std::vector<std::uint16_t> hashes;
        std::uint32_t firstKey = 0;
        bool seen = false;
    };
    struct Shape {
        std::vector<std::uint32_t> fields;
        std::vector<std::uint16_t> hashes;
    };

    void Object(ObjectId id, std::string_view path) override;
    void Entry(std::uint32_t field, std::uint16_t valueHash, std::string_view value) override;
    // Compares the object just walked with what the file holds of it.
    void EndObject();

    StateDigest digest_;
    std::size_t namesWritten_ = 0;
    std::unordered_map<ObjectId, Live> live_;
    std::unordered_map<std::string, Shape> shapes_;
    std::uint32_t nextKey_ = 0;
    // The object being walked.
    bool walking_ = false;
    ObjectId id_ = 0;
    std::string path_;
    std::vector<std::uint32_t> fields_;
    std::vector<std::uint16_t> hashes_;
    // What the line being made holds.
    std::vector<ObjectId> gone_;
    std::vector<nlohmann::json> added_;
    std::vector<std::uint32_t> changed_;
};

using ReplayRecord = std::variant<ReplayFrames, ReplayEvent, ReplayDigest>;

class ReplayFile {
public:
    static constexpr int kFormat = 1;
    static constexpr int kDigestInterval = 60;

    ReplayHeader header;
    std::vector<ReplayRecord> records;
    // The digests' field names, in the order the file introduced them.
    std::vector<std::string> fieldNames;
    std::uint64_t frames = 0;
    // The recording was ended properly; otherwise it stops at its last complete line.
    bool complete = false;

    static std::optional<ReplayFile> Parse(std::string_view bytes, std::string& error);
    static std::optional<ReplayFile> Load(const std::filesystem::path& file, std::string& error);

    // Each line of the file, with its line break.
    static std::string HeaderLine(const ReplayHeader& header);
    // A frames or event line (digest lines come from ReplayDigestWriter).
    static std::string Line(const ReplayFrames& frames);
    static std::string Line(const ReplayEvent& event);
    static std::string EndLine(std::uint64_t frames);

    // A digest of every file below the folder: names and bytes, in name order.
    static std::string ContentDigest(const std::filesystem::path& folder);
};

}  // namespace engine

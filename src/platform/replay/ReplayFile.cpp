/*
 * Turns a recording into lines of JSON and back. On the way in, Load reads the bytes and Parse
 * takes them line by line: the first line is the header, and the later ones become frames, event
 * or digest records kept in file order. Digest lines are deltas, so each is checked against a
 * DigestState built up from the earlier ones. On the way out, the Line functions write the same
 * shapes, and ReplayDigestWriter walks the engine's state and writes what changed since its
 * previous line. Writer and reader number entries by the same rule, so a change in one needs the
 * same change in the other.
 */
#include "platform/replay/ReplayFile.h"

#include "platform/state/StateDump.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>

namespace engine {

using nlohmann::json;

namespace {

// 1 GiB; Load compares the size with it before it reads anything into memory.
constexpr std::uintmax_t kLargestFile = 1ULL << 30U;
// A letter's position is the numeric value of its TouchPhase: Line indexes the array with the
// phase and ParseFrames casts the position back, so the order here must follow the enum.
constexpr std::array<char, 5> kPhaseLetters{'B', 'M', 'S', 'E', 'C'};

// Thrown by the parsing helpers with the bare reason; Parse catches it and puts the line number in
// front.
struct LineError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string Dump(const json& value) {
    // The indent of -1 keeps a record on one line, and line breaks inside texts are escaped, so
    // the added one is the only one. Bytes that are not valid UTF-8 are written as the replacement
    // character instead of throwing.
    return value.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
}

// The presence check comes first because the const operator[] must not be used with a key that is
// absent. The result refers into the given line and lives no longer than it.
const json& Member(const json& line, const char* key) {
    if (!line.contains(key)) {
        throw LineError(std::string("missing \"") + key + "\"");
    }
    return line[key];
}

std::uint64_t Unsigned(const json& value, const char* what, std::uint64_t largest) {
    // The JSON parser marks only whole numbers without a minus sign as unsigned, so -1 and 2.0 are
    // both refused before the range is looked at.
    if (!value.is_number_unsigned() || value.get<std::uint64_t>() > largest) {
        throw LineError(std::string(what) + " must be a whole number from 0 to " + std::to_string(largest));
    }
    return value.get<std::uint64_t>();
}

float Finite(const json& value, const char* what) {
    if (!value.is_number()) {
        throw LineError(std::string(what) + " must be a number");
    }
    const double number = value.get<double>();
    // The range is checked as a double, before the narrowing to float.
    if (!std::isfinite(number) || std::fabs(number) > 1e7) {
        throw LineError(std::string(what) + " is out of range");
    }
    return static_cast<float>(number);
}

std::string Text(const json& value, const char* what) {
    if (!value.is_string()) {
        throw LineError(std::string(what) + " must be a text");
    }
    return value.get<std::string>();
}

std::uint64_t ParseHex(const json& value) {
    const std::string text = Text(value, "\"digest\"");
    // Exactly 16 lower-case digits fill 64 bits, so the conversion below cannot overflow and finds
    // no sign, space or prefix to skip.
    if (text.size() != 16 || text.find_first_not_of("0123456789abcdef") != std::string::npos) {
        throw LineError("\"digest\" must be 16 hex digits");
    }
    return std::stoull(text, nullptr, 16);
}

ReplayHeader ParseHeader(const json& line) {
    if (!line.is_object() || line.value("replay", "") != "pathguard") {
        throw LineError("this is not a Pathguard replay");
    }
    // Checked before the other members, so that a file of another format is reported as such and
    // not as one with something missing.
    if (Member(line, "format") != ReplayFile::kFormat) {
        throw LineError("the replay's format is " + Member(line, "format").dump() + ", this game reads " +
                        std::to_string(ReplayFile::kFormat));
    }
    ReplayHeader header;
    header.version = Text(Member(line, "version"), "\"version\"");
    header.content = Text(Member(line, "content"), "\"content\"");
    header.seed = Unsigned(Member(line, "seed"), "\"seed\"", std::numeric_limits<std::uint64_t>::max());
    header.scene = Text(Member(line, "scene"), "\"scene\"");
    const json& prefs = Member(line, "prefs");
    if (!prefs.is_object()) {
        throw LineError("\"prefs\" must be an object");
    }
    // Both objects must be there even when no preference is stored; HeaderLine writes empty maps
    // as empty objects.
    if (!Member(prefs, "ints").is_object() || !Member(prefs, "strings").is_object()) {
        throw LineError(R"("prefs" holds "ints" and "strings" as objects)");
    }
    for (const auto& [key, value] : Member(prefs, "ints").items()) {
        if (!value.is_number_integer() || value.get<std::int64_t>() < std::numeric_limits<int>::min() ||
            value.get<std::int64_t>() > std::numeric_limits<int>::max()) {
            throw LineError("the stored preference \"" + key + "\" must be a whole number");
        }
        header.ints[key] = value.get<int>();
    }
    for (const auto& [key, value] : Member(prefs, "strings").items()) {
        header.strings[key] = Text(value, "a stored text");
    }
    return header;
}

ReplayFrames ParseFrames(const json& line) {
    // The size decides the form and makes the fixed indices below valid: two elements mean no
    // touch, five mean a touch.
    if (line.size() != 2 && line.size() != 5) {
        throw LineError("a frames line is [count, dt] or [count, dt, phase, x, y]");
    }
    ReplayFrames frames;
    frames.count = static_cast<std::uint32_t>(Unsigned(line[0], "the frame count", 1U << 30U));
    // ReplayPlayer counts a frame before it compares with the run's length, so a run of zero
    // frames would never be seen to end.
    if (frames.count == 0) {
        throw LineError("the frame count must be at least 1");
    }
    frames.dt = Finite(line[1], "the frame time");
    if (frames.dt < 0 || frames.dt > 1) {
        throw LineError("the frame time must be from 0 to 1 second");
    }
    if (line.size() == 5) {
        const std::string phase = Text(line[2], "the touch phase");
        // An empty text is looked up as '?', which is not among the letters, so it ends in the
        // same error as a wrong letter.
        const auto* found =
            std::find(kPhaseLetters.begin(), kPhaseLetters.end(), phase.empty() ? '?' : phase[0]);
        if (phase.size() != 1 || found == kPhaseLetters.end()) {
            throw LineError("the touch phase must be one of B, M, S, E, C");
        }
        frames.touch = Touch{{Finite(line[3], "the touch's x"), Finite(line[4], "the touch's y")},
                             static_cast<TouchPhase>(found - kPhaseLetters.begin())};
    }
    return frames;
}

// The kind is the name of the line's one member. The value is checked here for its kind, so that
// ReplayPlayer::ApplyEvent can convert it without checking again.
ReplayEvent ParseEvent(const json& line) {
    if (line.size() != 1) {
        throw LineError("an event line has one member");
    }
    ReplayEvent event{line.begin().key(), line.begin().value()};
    if (event.kind == "load") {
        // Called only for its type check; the text stays in the event's value.
        Text(event.value, "\"load\"");
    } else if (event.kind == "speed") {
        const float speed = Finite(event.value, "\"speed\"");
        if (speed < 0 || speed > 100) {
            throw LineError("\"speed\" must be from 0 to 100");
        }
    } else if (event.kind == "ads" || event.kind == "store") {
        if (!event.value.is_object()) {
            throw LineError("\"" + event.kind + "\" must be an object");
        }
        for (const auto& [key, value] : event.value.items()) {
            const bool known = event.kind == "ads" ? key == "bannerReady" || key == "interstitialReady"
                                                   : key == "ready" || key == "confirm";
            if (!known || !value.is_boolean()) {
                throw LineError("\"" + event.kind + "\" holds an unknown setting \"" + key + "\"");
            }
        }
    } else {
        throw LineError("unknown line \"" + event.kind + "\"");
    }
    return event;
}

std::uint16_t Hash16(const json& value) {
    return static_cast<std::uint16_t>(
        Unsigned(value, "a value hash", std::numeric_limits<std::uint16_t>::max()));
}

const json& List(const json& line, const char* key) {
    // Static, so that the reference returned for an absent key stays valid. The writer leaves out
    // lists that would be empty, and an absent one therefore reads as empty.
    static const json kEmpty = json::array();
    if (!line.contains(key)) {
        return kEmpty;
    }
    if (!line[key].is_array()) {
        throw LineError(std::string("\"") + key + "\" must be a list");
    }
    return line[key];
}

// What the digests so far have shown, to check each new digest line against and to resolve it.
struct DigestState {
    // The object's entries own the keys from firstKey up to, but not including, firstKey + count.
    struct Live {
        std::uint32_t firstKey;
        std::uint32_t count;
    };
    std::unordered_map<ObjectId, Live> live;
    // By object path, the fields and hashes of the latest object introduced under it. Later "set"
    // changes do not touch them, just as in the writer's shapes_.
    std::unordered_map<std::string, std::pair<std::vector<std::uint32_t>, std::vector<std::uint16_t>>> shapes;
    // One element for each key handed out so far, 1 while its object is present. It never shrinks,
    // because keys are not used again.
    std::vector<char> keyAlive;
};

// Reads the lists in the order names, gone, new, set, since each may rely on those before it. It
// changes fieldNames and state as it goes; an error halfway leaves them half updated, which does
// no harm because Parse then drops the whole file.
ReplayDigest ParseDigest(const json& line, std::uint64_t framesSoFar, std::vector<std::string>& fieldNames,
                         DigestState& state) {
    constexpr std::uint64_t kMost = std::numeric_limits<std::uint64_t>::max();
    ReplayDigest digest;
    digest.frame = Unsigned(Member(line, "frame"), "\"frame\"", kMost);
    // A digest must stand right after the frames it covers: behind runs of 40 and 20 frames only
    // frame 60 is accepted. The player relies on this to meet it at the moment its frame ends.
    if (digest.frame != framesSoFar) {
        throw LineError("the digest of frame " + std::to_string(digest.frame) + " stands after frame " +
                        std::to_string(framesSoFar));
    }
    digest.digest = ParseHex(Member(line, "digest"));
    for (const json& name : List(line, "fields")) {
        fieldNames.push_back(Text(name, "a field name"));
    }
    // Departures are handled before arrivals, because an object whose fields changed is in both
    // lists under the same id.
    for (const json& id : List(line, "gone")) {
        const ObjectId gone = Unsigned(id, "an object id", kMost);
        const auto found = state.live.find(gone);
        if (found == state.live.end()) {
            throw LineError("object " + std::to_string(gone) + " goes without having come");
        }
        for (std::uint32_t i = 0; i < found->second.count; ++i) {
            state.keyAlive[found->second.firstKey + i] = 0;
        }
        state.live.erase(found);
        digest.gone.push_back(gone);
    }
    const auto field = [&fieldNames](const json& value) {
        const auto index = static_cast<std::uint32_t>(Unsigned(value, "a field index", kMost));
        // The names introduced by this very line are already in the list, so its new objects may
        // use them.
        if (index >= fieldNames.size()) {
            throw LineError("field " + std::to_string(index) + " was never named");
        }
        return index;
    };
    for (const json& shown : List(line, "new")) {
        if (!shown.is_array() || (shown.size() != 3 && shown.size() != 4)) {
            throw LineError(
                "a new object is [id, object, [field, hash, ...]] or [id, object, count, [at, hash, ...]]");
        }
        ReplayObject object;
        object.id = Unsigned(shown[0], "an object id", kMost);
        object.object = Text(shown[1], "an object");
        if (state.live.contains(object.id)) {
            throw LineError("object " + std::to_string(object.id) + " comes twice");
        }
        // The pairs come last in both forms, so this holds whether the object has three or four
        // elements.
        const json& pairs = shown.back();
        if (!pairs.is_array() || pairs.size() % 2 != 0) {
            throw LineError("the entries of a new object come in pairs");
        }
        if (shown.size() == 3) {
            for (std::size_t i = 0; i < pairs.size(); i += 2) {
                object.fields.push_back(field(pairs[i]));
                object.hashes.push_back(Hash16(pairs[i + 1]));
            }
        } else {
            // The short form takes the fields and hashes of the last object of this path and lists
            // only the differences. The count must match that object's, which also bounds the
            // positions below.
            const auto shape = state.shapes.find(object.object);
            const std::uint64_t count = Unsigned(shown[2], "an entry count", kMost);
            if (shape == state.shapes.end() || shape->second.first.size() != count) {
                throw LineError("object " + object.object + " is shaped like no earlier object");
            }
            object.fields = shape->second.first;
            object.hashes = shape->second.second;
            // With earlier hashes 10, 20, 30 and the pairs [1, 25], the new object gets 10, 25,
            // 30.
            for (std::size_t i = 0; i < pairs.size(); i += 2) {
                const std::uint64_t at = Unsigned(pairs[i], "an entry position", kMost);
                if (at >= count) {
                    throw LineError("entry " + std::to_string(at) + " of an object of " +
                                    std::to_string(count));
                }
                object.hashes[at] = Hash16(pairs[i + 1]);
            }
        }
        // Keys run on without gaps: after 5 keys in all, an object of 3 entries gets 5, 6 and 7.
        // ReplayDigestWriter::EndObject and ReplayPlayer::Remember count the same way.
        const auto firstKey = static_cast<std::uint32_t>(state.keyAlive.size());
        state.keyAlive.resize(state.keyAlive.size() + object.fields.size(), 1);
        state.live[object.id] = {firstKey, static_cast<std::uint32_t>(object.fields.size())};
        // Replaced for both forms and only after the comparison, so the next object of this path
        // builds on this one.
        state.shapes[object.object] = {object.fields, object.hashes};
        digest.added.push_back(std::move(object));
    }
    const json& changed = List(line, "set");
    if (changed.size() % 2 != 0) {
        throw LineError("changed entries come as key, hash pairs");
    }
    for (std::size_t i = 0; i < changed.size(); i += 2) {
        const std::uint64_t key = Unsigned(changed[i], "a key", kMost);
        // The size check must come first, as it guards the index. Entries of objects that left
        // earlier, or on this line, are refused.
        if (key >= state.keyAlive.size() || state.keyAlive[key] == 0) {
            throw LineError("key " + std::to_string(key) + " belongs to no object present");
        }
        digest.changed.emplace_back(static_cast<std::uint32_t>(key), Hash16(changed[i + 1]));
    }
    return digest;
}

}  // namespace

// Returns nothing and sets error at the first bad line; on success error is left as it was.
std::optional<ReplayFile> ReplayFile::Parse(std::string_view bytes, std::string& error) {
    ReplayFile file;
    DigestState digests;
    std::size_t lineNumber = 0;
    std::size_t at = 0;
    bool ended = false;
    while (at < bytes.size()) {
        const std::size_t end = bytes.find('\n', at);
        if (end == std::string_view::npos) {
            break;  // a line the recording did not finish: the game stopped while writing it
        }
        const std::string_view text = bytes.substr(at, end - at);
        // Moved on before the line is parsed; the view in text still covers the old range.
        at = end + 1;
        ++lineNumber;
        try {
            // Nothing may follow the end line, not even an empty line.
            if (ended) {
                throw LineError("a line after the end of the recording");
            }
            const json line = json::parse(text);
            if (lineNumber == 1) {
                file.header = ParseHeader(line);
            } else if (line.is_array()) {
                const ReplayFrames frames = ParseFrames(line);
                // Added before any later digest or end line is read, as both are compared with
                // this total.
                file.frames += frames.count;
                file.records.emplace_back(frames);
            } else if (!line.is_object()) {
                throw LineError("a line is a list of frames or an object");
            } else if (line.contains("digest")) {
                // Tested ahead of the events, because ParseEvent accepts only lines with a single
                // member.
                file.records.emplace_back(ParseDigest(line, file.frames, file.fieldNames, digests));
            } else if (line.contains("end")) {
                if (Unsigned(line["end"], "\"end\"", std::numeric_limits<std::uint64_t>::max()) !=
                    file.frames) {
                    throw LineError("the end names another number of frames than the file holds");
                }
                ended = true;
            } else {
                file.records.emplace_back(ParseEvent(line));
            }
        } catch (const json::parse_error&) {
            // This handler has to stand before the general one, since parse_error derives from
            // std::exception too.
            error = "line " + std::to_string(lineNumber) + ": not JSON (the file is damaged)";
            return std::nullopt;
        } catch (const std::exception& problem) {
            // Besides LineError this takes the type errors the JSON library throws when a member
            // has an unexpected kind.
            error = "line " + std::to_string(lineNumber) + ": " + problem.what();
            return std::nullopt;
        }
    }
    // Also the case for bytes without any line break, where the loop stops before counting a line.
    if (lineNumber == 0) {
        error = "the file is empty or holds no complete line";
        return std::nullopt;
    }
    file.complete = ended;
    return file;
}

std::optional<ReplayFile> ReplayFile::Load(const std::filesystem::path& file, std::string& error) {
    std::error_code code;
    // The form with an error code does not throw, so a missing file becomes an ordinary error
    // text.
    const std::uintmax_t size = std::filesystem::file_size(file, code);
    if (code) {
        error = "cannot read " + file.string() + ": " + code.message();
        return std::nullopt;
    }
    if (size > kLargestFile) {
        error = file.string() + " is larger than a replay can be";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // Catches a file that could not be opened. An empty file fails only the output stream, not
    // this one, and goes on to Parse, which reports it.
    if (!in && !in.eof()) {
        error = "cannot read " + file.string();
        return std::nullopt;
    }
    std::optional<ReplayFile> parsed = Parse(bytes.str(), error);
    if (!parsed) {
        // Parse knows only the line, so the message becomes the path, then the line number, then
        // the reason.
        error = file.string() + ": " + error;
    }
    return parsed;
}

std::string ReplayFile::HeaderLine(const ReplayHeader& header) {
    return Dump({{"replay", "pathguard"},
                 {"format", kFormat},
                 {"version", header.version},
                 {"content", header.content},
                 {"seed", header.seed},
                 {"scene", header.scene},
                 {"prefs", {{"ints", header.ints}, {"strings", header.strings}}}});
}

std::string ReplayFile::Line(const ReplayFrames& frames) {
    // The float is widened to a double exactly and written with enough digits to read back the
    // same, so the replay runs with the very same frame time.
    json line = json::array({frames.count, frames.dt});
    if (frames.touch) {
        line.push_back(std::string(1, kPhaseLetters[static_cast<std::size_t>(frames.touch->phase)]));
        line.push_back(frames.touch->position.x);
        line.push_back(frames.touch->position.y);
    }
    return Dump(line);
}

std::string ReplayFile::Line(const ReplayEvent& event) {
    return Dump({{event.kind, event.value}});
}

// Take calls back into Object and Entry for what it walks, and EndObject sorts each finished
// object into the lists for this line. Calls must follow the order of the file, since each line
// builds on the ones before.
std::string ReplayDigestWriter::Line(std::uint64_t frame, Engine& engine) {
    for (auto& [id, live] : live_) {
        // Cleared before the walk; an object still unseen after it has gone.
        live.seen = false;
    }
    gone_.clear();
    added_.clear();
    changed_.clear();
    const std::uint64_t digest = digest_.Take(engine, this);
    // Object closes only the object before it, so the last one walked is closed here.
    EndObject();
    for (auto it = live_.begin(); it != live_.end();) {
        // Objects that arrived in this walk were stored as seen, so they stay.
        if (!it->second.seen) {
            gone_.push_back(it->first);
            it = live_.erase(it);
        } else {
            ++it;
        }
    }
    json line = {{"frame", frame}, {"digest", StateDump::Hex(digest)}};
    const std::vector<std::string>& names = digest_.FieldNames();
    // Names are only ever appended, so the ones from namesWritten_ on are those the file lacks.
    if (namesWritten_ < names.size()) {
        line["fields"] =
            std::vector<std::string>(names.begin() + static_cast<std::ptrdiff_t>(namesWritten_), names.end());
        namesWritten_ = names.size();
    }
    if (!gone_.empty()) {
        // The map's order is arbitrary; sorting makes the line depend on the state alone.
        std::sort(gone_.begin(), gone_.end());
        line["gone"] = gone_;
    }
    if (!added_.empty()) {
        // Leaves added_ in an unspecified state, which the clear at the start of the next call
        // settles.
        line["new"] = std::move(added_);
    }
    if (!changed_.empty()) {
        line["set"] = changed_;
    }
    return Dump(line);
}

void ReplayDigestWriter::Object(ObjectId id, std::string_view path) {
    EndObject();
    walking_ = true;
    id_ = id;
    path_ = path;
    fields_.clear();
    hashes_.clear();
}

void ReplayDigestWriter::Entry(std::uint32_t field, std::uint16_t valueHash, std::string_view /*value*/) {
    fields_.push_back(field);
    hashes_.push_back(valueHash);
}

void ReplayDigestWriter::EndObject() {
    // Nothing is open when the first object of a walk arrives.
    if (!walking_) {
        return;
    }
    walking_ = false;
    const auto live = live_.find(id_);
    // Equal fields in equal order mean the keys still fit, and only the hashes need comparing.
    // With firstKey 5, a difference at position 2 is written as key 7 and its new hash.
    if (live != live_.end() && live->second.fields == fields_) {
        live->second.seen = true;
        for (std::size_t i = 0; i < hashes_.size(); ++i) {
            if (live->second.hashes[i] != hashes_[i]) {
                changed_.push_back(live->second.firstKey + static_cast<std::uint32_t>(i));
                changed_.push_back(hashes_[i]);
            }
        }
        // Keeps the new hashes for the next comparison and hands the old storage back for reuse;
        // Object clears it.
        live->second.hashes.swap(hashes_);
        return;
    }
    if (live != live_.end()) {
        // Its components changed: it goes and comes again with its new entries.
        gone_.push_back(id_);
        live_.erase(live);
    }
    json shown = json::array({id_, path_});
    const auto shape = shapes_.find(path_);
    // The short form works only when the fields match one for one, because the line then gives
    // positions instead of fields.
    if (shape != shapes_.end() && shape->second.fields == fields_) {
        json differing = json::array();
        for (std::size_t i = 0; i < hashes_.size(); ++i) {
            if (shape->second.hashes[i] != hashes_[i]) {
                differing.push_back(i);
                differing.push_back(hashes_[i]);
            }
        }
        // This extra count makes the array four long, which is how ParseDigest tells the two forms
        // apart.
        shown.push_back(hashes_.size());
        shown.push_back(std::move(differing));
    } else {
        json pairs = json::array();
        for (std::size_t i = 0; i < hashes_.size(); ++i) {
            pairs.push_back(fields_[i]);
            pairs.push_back(hashes_[i]);
        }
        shown.push_back(std::move(pairs));
    }
    added_.push_back(std::move(shown));
    // Set after the comparison above, at the same point as in ParseDigest; otherwise the reader
    // would fill in the wrong hashes.
    shapes_[path_] = {fields_, hashes_};
    // Stored as seen, or Line would report the object as gone in the same record.
    live_[id_] = Live{fields_, hashes_, nextKey_, true};
    nextKey_ += static_cast<std::uint32_t>(fields_.size());
}

std::string ReplayFile::EndLine(std::uint64_t frames) {
    return Dump({{"end", frames}});
}

std::string ReplayFile::ContentDigest(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code code;
    for (std::filesystem::recursive_directory_iterator it(folder, code), end; !code && it != end;
         it.increment(code)) {
        if (it->is_regular_file(code)) {
            // Relative paths keep the digest independent of where the folder lies.
            files.push_back(std::filesystem::relative(it->path(), folder, code));
        }
    }
    // Directory iteration has no fixed order, and the hash depends on order.
    std::sort(files.begin(), files.end());
    std::uint64_t hash = StateHasher::kFnvOffset;
    const auto mix = [&hash](const char* data, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i) {
            // FNV-1a: xor first, then multiply, wrapping at 64 bits. The cast keeps bytes above
            // 127 from being extended with sign bits.
            hash = (hash ^ static_cast<unsigned char>(data[i])) * StateHasher::kFnvPrime;
        }
    };
    std::array<char, 1U << 16U> buffer{};
    for (const auto& file : files) {
        const std::string name = file.generic_string();
        // The extra byte is the name's closing zero. Without it, file "ab" holding "c" would hash
        // like file "a" holding "bc".
        mix(name.data(), name.size() + 1);
        std::ifstream in(folder / file, std::ios::binary);
        // The last, shorter block makes read fail but still has bytes to count; the round after it
        // gets none and ends the loop.
        while (in.read(buffer.data(), buffer.size()) || in.gcount() > 0) {
            mix(buffer.data(), static_cast<std::size_t>(in.gcount()));
        }
    }
    return StateDump::Hex(hash);
}

}  // namespace engine

// Starting and stopping sources through the backend, the per-frame volume and end-of-clip bookkeeping,
// and clip lengths from WAV headers for the silent run.
#include "platform/audio/AudioSystem.h"

#include "platform/audio/AudioSource.h"
#include "platform/content/ContentLibrary.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>

namespace engine {

namespace {

// Reads little-endian whatever the host's byte order: bytes 0x10 0x02 give 0x10 + (0x02 << 8) =
// 528. The caller keeps offset + size within the 8 bytes and size at 4 or less.
std::uint32_t ReadLE(const std::array<unsigned char, 8>& bytes, std::size_t offset, std::size_t size) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < size; ++i) {
        value |= static_cast<std::uint32_t>(bytes[offset + i]) << (8U * i);
    }
    return value;
}

// Seconds of sound in a RIFF/WAVE file, or a reason why there are none.
bool ReadWavLength(const std::filesystem::path& path, float& seconds, std::string& problem) {
    // Only headers are read, never the samples. seconds is written only on success and problem
    // only on failure, phrased to follow the clip's name in the log line that ClipLength writes.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        problem = "cannot be opened";
        return false;
    }
    file.seekg(0, std::ios::end);
    // tellg gives -1 on failure, which would turn into a huge unsigned size without the clamp to
    // 0.
    const auto fileSize = static_cast<std::uint64_t>(std::max<std::streamoff>(file.tellg(), 0));
    file.seekg(0, std::ios::beg);
    std::array<unsigned char, 8> bytes{};
    std::array<char, 12> riff{};
    if (!file.read(riff.data(), riff.size()) || std::string(riff.data(), 4) != "RIFF" ||
        std::string(riff.data() + 8, 4) != "WAVE") {
        problem = "is not a RIFF/WAVE file";
        return false;
    }
    std::uint32_t byteRate = 0;
    bool haveFormat = false;
    // Chunks start after the 12-byte RIFF header. Positions are 64-bit, so adding a 32-bit chunk
    // size cannot wrap around and send the walk backwards.
    std::uint64_t position = 12;
    while (position + 8 <= fileSize) {
        file.seekg(static_cast<std::streamoff>(position));
        if (!file.read(reinterpret_cast<char*>(bytes.data()), 8)) {  // NOLINT(*-reinterpret-cast)
            break;
        }
        const std::string id(reinterpret_cast<const char*>(bytes.data()), 4);  // NOLINT(*-reinterpret-cast)
        const std::uint64_t size = ReadLE(bytes, 4, 4);
        const std::uint64_t body = position + 8;
        if (id == "fmt ") {
            std::array<unsigned char, 8> format{};
            std::array<unsigned char, 8> rates{};
            if (size < 16 ||
                !file.read(reinterpret_cast<char*>(format.data()), 8) ||  // NOLINT(*-reinterpret-cast)
                !file.read(reinterpret_cast<char*>(rates.data()), 8)) {   // NOLINT(*-reinterpret-cast)
                problem = "has a broken format chunk";
                return false;
            }
            // format: tag, channels, sample rate; rates: byte rate, block align, bits per sample.
            const std::uint32_t sampleRate = ReadLE(format, 4, 4);
            const std::uint32_t blockAlign = ReadLE(rates, 4, 2);
            byteRate = ReadLE(rates, 0, 4);
            // A missing byte rate is rebuilt from the frames: 44100 per second at 4 bytes each is
            // 176400.
            if (byteRate == 0) {
                byteRate = sampleRate * blockAlign;
            }
            haveFormat = true;
        } else if (id == "data") {
            // The length needs the byte rate, so the format chunk has to come before the data; the
            // check also keeps the division below from dividing by zero.
            if (!haveFormat || byteRate == 0) {
                problem = "has no usable format before its data";
                return false;
            }
            // Writers that stream leave the size open; the file's end is the data's end then.
            const std::uint64_t available = fileSize - body;
            seconds = static_cast<float>(static_cast<double>(std::min(size, available)) / byteRate);
            return true;
        }
        // A 5-byte chunk at 12 has its body at 20 and the next chunk at 26, not 25.
        position = body + size + (size & 1U);  // chunks are padded to even sizes
    }
    problem = "has no data chunk";
    return false;
}

}  // namespace

// i moves on only past entries that stay. Removing one puts the last entry in its place, and that
// one must be looked at in the same pass.
void AudioSystem::Sync() {
    const double now = time_.RealTime();
    std::size_t i = 0;
    while (i < playing_.size()) {
        AudioSource* source = playing_[i].Get();
        // A destroyed source can't be asked for its listed_, so its entry goes by index instead of
        // through Unlist.
        if (source == nullptr) {
            RemoveAt(i);
            continue;
        }
        if (!source->Object().ActiveInHierarchy()) {
            ++i;
            continue;
        }
        bool ended = !source->playing_ || source->clip.Empty();
        if (!ended && backend_ != nullptr) {
            // The voice is forgotten once it has ended, so a later StopSource won't stop that id
            // again.
            if (source->voice_ < 0 || !backend_->IsPlaying(source->voice_)) {
                source->voice_ = -1;
                ended = true;
            } else {
                backend_->SetVolume(source->voice_,
                                    source->mute ? 0.0F : std::clamp(source->volume, 0.0F, 1.0F));
            }
        } else if (!ended && !source->loop && now - source->startedAt_ >= ClipLength(source->clip.value)) {
            ended = true;
        }
        if (ended) {
            source->playing_ = false;
            Unlist(*source);  // the last one takes this place
            continue;
        }
        ++i;
    }
}

// Does nothing for a source that isn't listed, so StopSource can call it for any source. listed_
// is cleared here because RemoveAt updates only the entry it moves.
void AudioSystem::Unlist(AudioSource& source) {
    if (source.listed_ == AudioSource::kNotListed) {
        return;
    }
    const std::size_t place = source.listed_;
    source.listed_ = AudioSource::kNotListed;
    RemoveAt(place);
}

// Constant time, at the cost of order: removing place 0 from A, B, C leaves C, B, and C's listed_
// becomes 0. place must be inside the list. A moved entry whose source is gone has no index to
// correct.
void AudioSystem::RemoveAt(std::size_t place) {
    playing_[place] = playing_.back();
    playing_.pop_back();
    if (place < playing_.size()) {
        if (AudioSource* moved = playing_[place].Get()) {
            moved->listed_ = static_cast<std::uint32_t>(place);
        }
    }
}

float AudioSystem::ClipLength(const std::string& clip) {
    if (clip.empty()) {
        return 0;
    }
    const auto found = lengths_.find(clip);
    if (found != lengths_.end()) {
        return found->second;
    }
    float seconds = 0;
    std::string problem;
    if (!ReadWavLength(content_.AssetPath(AssetKind::Sound, clip), seconds, problem)) {
        seconds = 0;
        log_.Write("audio: sound \"" + clip + "\" " + problem + "; it counts as silent");
    }
    // Failures are stored too, so a bad clip is logged once and its file isn't opened again on
    // each Sync.
    lengths_[clip] = seconds;
    return seconds;
}

void AudioSystem::StartSource(AudioSource& source) {
    // Stopping first makes a second start a restart and takes the source off the list, so it can't
    // be listed twice. It also means that starting with an empty clip leaves the source stopped.
    StopSource(source);
    if (source.clip.Empty()) {
        return;
    }
    if (backend_ != nullptr) {
        const float volume = source.mute ? 0.0F : std::clamp(source.volume, 0.0F, 1.0F);
        source.voice_ =
            backend_->Play(content_.AssetPath(AssetKind::Sound, source.clip.value), source.loop, volume);
        source.playing_ = source.voice_ >= 0;
    } else {
        source.playing_ = true;
        source.startedAt_ = time_.RealTime();
    }
    // Sync looks after the game scene's own sources, never a template's or another scene's (the content
    // library checks templates in scenes of its own).
    if (source.playing_ && &source.GetScene() == &scene_ && !source.Object().IsTemplate()) {
        // Taken before the append, so the old size is the new entry's index.
        source.listed_ = static_cast<std::uint32_t>(playing_.size());
        playing_.emplace_back(&source);
    }
}

void AudioSystem::StopSource(AudioSource& source) {
    if (backend_ != nullptr && source.voice_ >= 0) {
        backend_->Stop(source.voice_);
    }
    source.voice_ = -1;
    source.playing_ = false;
    Unlist(source);
}

void AudioSystem::PlayOneShot(const std::string& clip, float volume) {
    if (clip.empty() || !content_.AssetExists(AssetKind::Sound, clip)) {
        return;
    }
    // Counted with or without a device, but only for clips that exist.
    ++oneShots_;
    if (backend_ != nullptr) {
        // The voice id isn't kept, so a one-shot plays to its end and later volume or mute changes
        // don't reach it.
        backend_->Play(content_.AssetPath(AssetKind::Sound, clip), false, std::clamp(volume, 0.0F, 1.0F));
    }
}

}  // namespace engine

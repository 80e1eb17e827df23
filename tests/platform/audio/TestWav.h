// Writes small WAV files for the audio tests: a RIFF/WAVE header, a format chunk, optionally an odd-sized
// chunk the reader must step over, then silent samples.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace testwav {

struct WavShape {
    std::uint32_t sampleRate = 8000;
    std::uint16_t channels = 1;
    std::uint16_t bitsPerSample = 16;
    std::uint32_t frames = 4000;  // samples per channel
    bool oddChunkBeforeData = false;
};

inline void PutLE(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.put(static_cast<char>((value >> (8 * i)) & 0xFFU));
    }
}

inline void WriteWav(const std::filesystem::path& path, const WavShape& shape = {}) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    const std::uint32_t blockAlign = shape.channels * shape.bitsPerSample / 8U;
    const std::uint32_t dataSize = shape.frames * blockAlign;
    const std::string note = "abc";  // three bytes: the chunk is padded to four
    const std::uint32_t extra = shape.oddChunkBeforeData ? 8U + 4U : 0U;
    out << "RIFF";
    PutLE(out, 4U + (8U + 16U) + extra + (8U + dataSize), 4);
    out << "WAVEfmt ";
    PutLE(out, 16, 4);
    PutLE(out, 1, 2);  // PCM
    PutLE(out, shape.channels, 2);
    PutLE(out, shape.sampleRate, 4);
    PutLE(out, shape.sampleRate * blockAlign, 4);
    PutLE(out, blockAlign, 2);
    PutLE(out, shape.bitsPerSample, 2);
    if (shape.oddChunkBeforeData) {
        out << "note";
        PutLE(out, static_cast<std::uint32_t>(note.size()), 4);
        out << note;
        out.put('\0');
    }
    out << "data";
    PutLE(out, dataSize, 4);
    for (std::uint32_t i = 0; i < dataSize; ++i) {
        out.put('\0');
    }
}

}  // namespace testwav

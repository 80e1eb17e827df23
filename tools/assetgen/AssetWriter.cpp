// Output files: PNG through SDL2_image, WAV written by hand (16-bit mono PCM, 44100 Hz).
#include "AssetWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <utility>

namespace {

constexpr std::uint32_t kSampleRate = 44100;

// WAV numbers are stored low byte first. Shifting writes them that way whatever the byte order of
// the machine.
void put16(std::ofstream& out, std::uint16_t v) {
    const char b[2] = {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
    out.write(b, 2);
}

// Same order with four bytes: 44100 is 0xAC44 and is written as 44 AC 00 00.
void put32(std::ofstream& out, std::uint32_t v) {
    const char b[4] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                       static_cast<char>((v >> 16) & 0xFF), static_cast<char>(v >> 24)};
    out.write(b, 4);
}

}  // namespace

AssetWriter::AssetWriter(std::string root) : root_(std::move(root)) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(root_) / "art", ec);
    std::filesystem::create_directories(std::filesystem::path(root_) / "sounds", ec);
    ready_ = !ec;
}

void AssetWriter::picture(const std::string& name, const Canvas& canvas) {
    const std::string file = (std::filesystem::path(root_) / "art" / (name + ".png")).string();
    if (canvas.savePng(file)) {
        ++written_;
        std::cout << file << " " << canvas.width() << "x" << canvas.height() << "\n";
    } else {
        // A failed picture is noted and the run goes on, so one bad file does not stop the others.
        failures_.push_back(file);
    }
}

void AssetWriter::sound(const std::string& name, const std::vector<float>& samples) {
    const std::string file = (std::filesystem::path(root_) / "sounds" / (name + ".wav")).string();
    std::ofstream out(file, std::ios::binary);
    // Two bytes per sample: one second is 44100 samples, or 88200 bytes.
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: the 44-byte header less 8 is 36, so one
    // second gives 88236.
    put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, kSampleRate);
    // Bytes per second, followed by bytes per sample and bits per sample. All three must change
    // together with the sample format.
    put32(out, kSampleRate * 2);
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, dataBytes);
    for (const float s : samples) {
        // Clamping comes first because a louder sample would wrap round in 16 bits. 1.0 becomes
        // 32767, -1.0 becomes -32767 and 0.5 becomes 16384.
        const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
    if (out.good()) {
        ++written_;
        std::cout << file << " " << samples.size() << " samples\n";
    } else {
        failures_.push_back(file);
    }
}

// Streams one value of the game's state, as the bytes of its compact JSON text, straight into the
// state digest and into the value's own short hash, with no text made on the way. The bytes are exactly
// those nlohmann's dump() would write for the value (references as "path#id"), so a digest streamed
// here equals one taken over the values' texts, and replays and stored traces made either way agree.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class FieldWriter;
class GameObject;

class StateHasher {
public:
    static constexpr std::uint64_t kFnvOffset = 14695981039346656037ULL;
    static constexpr std::uint64_t kFnvPrime = 1099511628211ULL;
    // Ends each text in the digest: a byte no UTF-8 text contains.
    static constexpr unsigned char kSeparator = 0xFFU;

    // FNV-1a of the text and the separator, on top of hash.
    static std::uint64_t Mix(std::uint64_t hash, std::string_view text);
    // A value's 64-bit hash folded to the 16 bits that replay files keep of it.
    static std::uint16_t Fold(std::uint64_t hash);

    // Starts a value on top of the digest so far; with text set, its bytes are also kept there.
    void Start(std::uint64_t digest, std::string* text = nullptr);
    // Ends the value (the separator follows it in both hashes).
    void Finish();
    std::uint64_t Digest() const { return digest_; }
    std::uint16_t ValueHash() const { return Fold(value_); }

    void Null() { Raw("null"); }
    void Bool(bool value) { Raw(value ? std::string_view("true") : std::string_view("false")); }
    void Int(std::int64_t value);
    void Unsigned(std::uint64_t value);
    void Number(double value);
    void Text(std::string_view text);
    // A list of numbers ([x,y,z] of a vector, [r,g,b,a] of a colour).
    void Numbers(std::initializer_list<double> values);
    void Integers(std::initializer_list<std::int64_t> values);
    // A reference: "path#id" of the object, or null.
    void Object(const GameObject* object);
    // Any JSON value, for fields that only know how to save themselves.
    void Json(const nlohmann::json& value);
    // What fields that save themselves describe references with (as Object does).
    const FieldWriter& References() const;

    // Punctuation and other bytes that need no escaping.
    void Raw(char c) { Byte(static_cast<unsigned char>(c)); }
    void Raw(std::string_view bytes) {
        for (const char c : bytes) {
            Byte(static_cast<unsigned char>(c));
        }
    }
    // A member name with its colon, after a comma unless it is the first.
    void Key(std::string_view name, bool first);

private:
    void Byte(unsigned char byte) {
        digest_ = (digest_ ^ byte) * kFnvPrime;
        value_ = (value_ ^ byte) * kFnvPrime;
        if (text_ != nullptr) {
            text_->push_back(static_cast<char>(byte));
        }
    }
    // The characters of a valid UTF-8 text as a JSON string holds them, without the quotes.
    void Escaped(std::string_view text);

    std::uint64_t digest_ = kFnvOffset;
    std::uint64_t value_ = kFnvOffset;
    std::string* text_ = nullptr;
};

}  // namespace engine

/*
 * Writes values as compact JSON straight into a running FNV-1a hash, so taking a digest needs no
 * string for the usual value. Start sets the digest to continue from and an optional text to fill,
 * the value writers add their characters, and Finish closes the value with a separator. The
 * characters must equal those of nlohmann's dump, because stored digests depend on them. Common
 * cases are therefore written by hand, while damaged text and rare kinds are left to the library.
 */
#include "platform/state/StateHasher.h"

#include "platform/content/FieldWriter.h"
#include "platform/scene/GameObject.h"

#include <array>
#include <charconv>
#include <cmath>

namespace engine {

namespace {

// References as the path and id of what they point at: enough to tell two states apart without
// repeating the other object's own entries.
class ReferenceWriter : public FieldWriter {
public:
    // An object "B" under "A" with id 41 becomes "A/B#41", and no object becomes JSON null.
    // StateHasher::Object streams this same form without building the string.
    json DescribeObject(const GameObject* object) const override {
        if (object == nullptr) {
            return nullptr;
        }
        return object->Path() + "#" + std::to_string(object->Id());
    }
};

const ReferenceWriter kReferences;

// The default range is that of an ordinary continuation byte. Callers narrow it for the second
// byte after certain leads.
bool Continuation(unsigned char byte, unsigned char low = 0x80U, unsigned char high = 0xBFU) {
    return byte >= low && byte <= high;
}

// The well-formed UTF-8 sequences of the Unicode standard (no overlong forms, no surrogates, nothing
// beyond U+10FFFF): what nlohmann's decoder accepts.
bool ValidUtf8(std::string_view text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size) {
        const unsigned char lead = bytes[i];
        // Past the end this gives 0, which no continuation range accepts, so a sequence cut short
        // is rejected without a length check of its own.
        const auto at = [&](std::size_t k) { return i + k < size ? bytes[i + k] : 0U; };
        if (lead < 0x80U) {
            i += 1;
        } else if (lead >= 0xC2U && lead <= 0xDFU && Continuation(at(1))) {
            i += 2;
        } else if (lead >= 0xE0U && lead <= 0xEFU) {
            // After E0 a second byte below A0 would be an overlong form, and after ED one above 9F
            // would be a surrogate: ED A0 80 would encode U+D800.
            const unsigned char low = lead == 0xE0U ? 0xA0U : 0x80U;
            const unsigned char high = lead == 0xEDU ? 0x9FU : 0xBFU;
            if (!Continuation(at(1), low, high) || !Continuation(at(2))) {
                return false;
            }
            i += 3;
        } else if (lead >= 0xF0U && lead <= 0xF4U) {
            // F0 needs at least 90 to rule out overlong forms, and F4 at most 8F, since F4 8F BF
            // BF is already U+10FFFF.
            const unsigned char low = lead == 0xF0U ? 0x90U : 0x80U;
            const unsigned char high = lead == 0xF4U ? 0x8FU : 0xBFU;
            if (!Continuation(at(1), low, high) || !Continuation(at(2)) || !Continuation(at(3))) {
                return false;
            }
            i += 4;
        } else {
            return false;
        }
    }
    return true;
}

// Visits from the root down to the object and stops at the first visit that returns false, which
// is also its result.
bool OnPath(const GameObject* object, const auto& visit) {
    if (object->Parent() != nullptr && !OnPath(object->Parent(), visit)) {
        return false;
    }
    return visit(*object);
}

}  // namespace

std::uint64_t StateHasher::Mix(std::uint64_t hash, std::string_view text) {
    for (const char c : text) {
        // The cast matters for bytes above 7F: where char is signed they would be sign-extended
        // and change the upper bits of the hash.
        hash = (hash ^ static_cast<unsigned char>(c)) * kFnvPrime;
    }
    // The closing separator keeps neighbours apart: without it "ab" then "c" would hash like "a"
    // then "bc".
    return (hash ^ kSeparator) * kFnvPrime;
}

// Folds the upper half onto the lower twice, so all 64 bits affect the result. For
// 0x0001000200030004 this is 1 ^ 2 ^ 3 ^ 4 = 4.
std::uint16_t StateHasher::Fold(std::uint64_t hash) {
    hash ^= hash >> 32U;
    return static_cast<std::uint16_t>(hash ^ (hash >> 16U));
}

// The digest continues the chain, while value_ starts afresh so that equal values hash alike
// wherever they stand. The text is not owned and must outlive the writing.
void StateHasher::Start(std::uint64_t digest, std::string* text) {
    digest_ = digest;
    value_ = kFnvOffset;
    text_ = text;
    if (text_ != nullptr) {
        text_->clear();
    }
}

void StateHasher::Finish() {
    std::string* const text = text_;
    text_ = nullptr;  // the separator is no part of the value's text
    Byte(kSeparator);
    text_ = text;
}

void StateHasher::Int(std::int64_t value) {
    // The longest 64-bit value takes 20 characters, sign included, so the conversion cannot run
    // out of room.
    std::array<char, 24> digits{};
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    Raw(std::string_view(digits.data(), static_cast<std::size_t>(result.ptr - digits.data())));
}

void StateHasher::Unsigned(std::uint64_t value) {
    std::array<char, 24> digits{};
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    Raw(std::string_view(digits.data(), static_cast<std::size_t>(result.ptr - digits.data())));
}

void StateHasher::Number(double value) {
    if (!std::isfinite(value)) {
        // JSON has no form for infinities or NaN, so they all become null and cannot be told apart
        // in the digest.
        Null();
        return;
    }
    // Whole numbers below 10^15 are written as their digits and ".0": the most common values (cells,
    // counts, scales) need no Grisu2.
    if (value == std::trunc(value) && std::fabs(value) < 1e15 && (value != 0 || !std::signbit(value))) {
        // Below 10^15 the conversion is exact, so 3 becomes "3.0". Negative zero is kept out of
        // this branch, because an integer would lose its sign.
        Int(static_cast<std::int64_t>(value));
        Raw(".0");
        return;
    }
    // Otherwise nlohmann's own shortest form (Grisu2, "1e-05" beyond its range): the one every stored
    // digest was made with.
    std::array<char, 64> digits{};
    const char* end = nlohmann::detail::to_chars(digits.data(), digits.data() + digits.size(), value);
    Raw(std::string_view(digits.data(), static_cast<std::size_t>(end - digits.data())));
}

// Adds no quotes, so that Object can join several names inside one JSON string. The input must
// already be valid UTF-8.
void StateHasher::Escaped(std::string_view text) {
    constexpr std::array<char, 16> kHex{'0', '1', '2', '3', '4', '5', '6', '7',
                                        '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '\b':
                Raw("\\b");
                break;
            case '\t':
                Raw("\\t");
                break;
            case '\n':
                Raw("\\n");
                break;
            case '\f':
                Raw("\\f");
                break;
            case '\r':
                Raw("\\r");
                break;
            case '"':
                Raw("\\\"");
                break;
            case '\\':
                Raw("\\\\");
                break;
            default:
                if (byte <= 0x1FU) {
                    Raw("\\u00");
                    Raw(kHex[byte >> 4U]);
                    Raw(kHex[byte & 0xFU]);
                } else {
                    Byte(byte);
                }
        }
    }
}

void StateHasher::Text(std::string_view text) {
    if (ValidUtf8(text)) {
        Raw('"');
        Escaped(text);
        Raw('"');
        return;
    }
    // Damaged text: nlohmann writes replacement characters by rules of its own.
    Raw(json(std::string(text)).dump(-1, ' ', false, json::error_handler_t::replace));
}

void StateHasher::Numbers(std::initializer_list<double> values) {
    Raw('[');
    // Walked by pointer so that the first element can be recognised and gets no comma. An empty
    // list gives "[]".
    for (const double* value = values.begin(); value != values.end(); ++value) {
        if (value != values.begin()) {
            Raw(',');
        }
        Number(*value);
    }
    Raw(']');
}

void StateHasher::Integers(std::initializer_list<std::int64_t> values) {
    Raw('[');
    for (const std::int64_t* value = values.begin(); value != values.end(); ++value) {
        if (value != values.begin()) {
            Raw(',');
        }
        Int(*value);
    }
    Raw(']');
}

void StateHasher::Object(const GameObject* object) {
    if (object == nullptr) {
        Null();
        return;
    }
    // All names are checked before anything is written, since bytes already hashed cannot be taken
    // back.
    const bool valid = OnPath(object, [](const GameObject& step) { return ValidUtf8(step.Name()); });
    if (!valid) {
        Json(kReferences.DescribeObject(object));
        return;
    }
    Raw('"');
    OnPath(object, [this, object](const GameObject& step) {
        Escaped(step.Name());
        // Each ancestor is followed by a slash and the object itself by the mark before its id.
        Raw(&step == object ? '#' : '/');
        return true;
    });
    Unsigned(object->Id());
    Raw('"');
}

// The comma goes before every key but the first, so the caller needs no knowledge of which key is
// last.
void StateHasher::Key(std::string_view name, bool first) {
    if (!first) {
        Raw(',');
    }
    Text(name);
    Raw(':');
}

// Recurses through arrays and objects and sends each scalar to the same writer that direct calls
// use, so a value hashes alike by either route.
void StateHasher::Json(const nlohmann::json& value) {
    switch (value.type()) {
        case json::value_t::null:
            Null();
            break;
        case json::value_t::boolean:
            Bool(value.get<bool>());
            break;
        case json::value_t::number_integer:
            Int(value.get<std::int64_t>());
            break;
        case json::value_t::number_unsigned:
            Unsigned(value.get<std::uint64_t>());
            break;
        case json::value_t::number_float:
            Number(value.get<double>());
            break;
        case json::value_t::string:
            Text(value.get_ref<const std::string&>());
            break;
        case json::value_t::array: {
            Raw('[');
            bool first = true;
            for (const json& element : value) {
                if (!first) {
                    Raw(',');
                }
                first = false;
                Json(element);
            }
            Raw(']');
            break;
        }
        case json::value_t::object: {
            Raw('{');
            bool first = true;
            // Members come in the container's own order, which is part of the digest. The standard
            // nlohmann::json keeps its keys sorted, so insertion order does not matter.
            for (const auto& [key, element] : value.items()) {
                Key(key, first);
                first = false;
                Json(element);
            }
            Raw('}');
            break;
        }
        default:
            // Kinds without a case above, such as binary values, are rare enough to be dumped to a
            // string first.
            Raw(value.dump(-1, ' ', false, json::error_handler_t::replace));
            break;
    }
}

const FieldWriter& StateHasher::References() const {
    return kReferences;
}

}  // namespace engine

/*
 * Splits label text into runs of one style in a single pass. Parse collects characters in pending
 * and asks ReadTag at each '<'; a readable tag first flushes pending under the old style, then
 * changes the bold depth or the colour stack. Readable tags with other names vanish from the
 * output, while a '<' that starts no tag stays as text. Tags left open last to the end.
 */
#include "platform/backend/sdl/TextMarkup.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace engine {

namespace {

struct Tag {
    bool closing = false;
    std::string name;  // lower case
    std::string value;
    std::size_t length = 0;  // characters from '<' to '>' inclusive
};

bool IsNameStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}
bool IsNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '-';
}

// A tag is '<', an optional '/', a name, an optional '=value', '>' on one line; anything else is text.
std::optional<Tag> ReadTag(const std::string& text, std::size_t at) {
    // at must be the index of a '<'. For "<color=#ff0000>" the name is "color", the value
    // "#ff0000" and the length 15.
    Tag tag;
    std::size_t i = at + 1;
    if (i < text.size() && text[i] == '/') {
        tag.closing = true;
        ++i;
    }
    if (i >= text.size() || !IsNameStart(text[i])) {
        return std::nullopt;
    }
    while (i < text.size() && IsNameChar(text[i])) {
        tag.name += static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
        ++i;
    }
    // A closing tag takes no value, so "</b=1>" fails the check for '>' and stays text.
    if (i < text.size() && text[i] == '=' && !tag.closing) {
        ++i;
        while (i < text.size() && text[i] != '>' && text[i] != '<' && text[i] != '\n') {
            tag.value += text[i];
            ++i;
        }
    }
    if (i >= text.size() || text[i] != '>') {
        return std::nullopt;
    }
    tag.length = i + 1 - at;
    return tag;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower >= 'a' && lower <= 'f') {
        return lower - 'a' + 10;
    }
    return -1;
}

}  // namespace

std::optional<Color> TextMarkup::ParseColour(std::string value) {
    // Strips one pair of matching quotes. The size check keeps a lone quote from counting as both
    // ends.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    if (value.empty() || value[0] != '#' || (value.size() != 7 && value.size() != 9)) {
        return std::nullopt;
    }
    // Alpha stays 255 unless a fourth pair is given: "#FF8000" becomes 255, 128, 0, 255.
    std::array<int, 4> bytes{0, 0, 0, 255};
    for (std::size_t i = 0; i < (value.size() - 1) / 2; ++i) {
        const int high = HexDigit(value[1 + i * 2]);
        const int low = HexDigit(value[2 + i * 2]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        bytes[i] = high * 16 + low;
    }
    return Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
}

std::vector<TextRun> TextMarkup::Parse(const std::string& text, bool rich) {
    std::vector<TextRun> runs;
    if (!rich) {
        if (!text.empty()) {
            runs.push_back({text, false, std::nullopt});
        }
        return runs;
    }
    // A depth, not a flag, so in "<b>a<b>b</b>c</b>" the c is still bold. A stray </b> stops at 0
    // and cannot cancel a later <b>.
    int boldDepth = 0;
    // An unreadable colour still opens a level, so its </color> closes it and not an outer one.
    std::vector<std::optional<Color>> colours;
    const auto currentColour = [&]() -> std::optional<Color> {
        return colours.empty() ? std::nullopt : colours.back();
    };
    const auto append = [&](const std::string& piece) {
        const bool bold = boldDepth > 0;
        const std::optional<Color> colour = currentColour();
        // Joins text whose style did not change across a tag: "a<i>b" becomes the single run "ab".
        if (!runs.empty() && runs.back().bold == bold && runs.back().colour == colour) {
            runs.back().text += piece;
        } else {
            runs.push_back({piece, bold, colour});
        }
    };

    std::string pending;
    const auto flush = [&]() {
        if (!pending.empty()) {
            append(pending);
            pending.clear();
        }
    };
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] != '<') {
            pending += text[i];
            ++i;
            continue;
        }
        const std::optional<Tag> tag = ReadTag(text, i);
        if (!tag) {
            pending += text[i];
            ++i;
            continue;
        }
        // Must come before the tag takes effect, or the text ahead of it would get the new style.
        flush();
        if (tag->name == "b") {
            boldDepth = tag->closing ? std::max(0, boldDepth - 1) : boldDepth + 1;
        } else if (tag->name == "color") {
            if (tag->closing) {
                if (!colours.empty()) {
                    colours.pop_back();
                }
            } else {
                const std::optional<Color> colour = ParseColour(tag->value);
                // An unreadable colour repeats the enclosing one, or none at the outermost level,
                // where the caller's default applies.
                colours.push_back(colour ? colour : currentColour());
            }
        }
        i += tag->length;
    }
    flush();
    return runs;
}

}  // namespace engine

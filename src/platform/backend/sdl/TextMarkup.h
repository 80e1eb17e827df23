// Splits a label's text into styled runs. Rich labels understand <b>..</b> and <color=#rrggbb>..</color>
// (also #rrggbbaa) and drop any other tag; a '<' that does not open a tag stays as written.
#pragma once

#include "platform/core/Math.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {

struct TextRun {
    std::string text;
    bool bold = false;
    std::optional<Color> colour;  // none: the label's own colour

    bool operator==(const TextRun&) const = default;
};

class TextMarkup {
public:
    static std::vector<TextRun> Parse(const std::string& text, bool rich);
    // "#rrggbb" or "#rrggbbaa" (quotes allowed around it).
    static std::optional<Color> ParseColour(std::string value);
};

}  // namespace engine

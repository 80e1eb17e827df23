// Rich-text markup: bold and colour runs, nesting, and what is kept or dropped as plain text.
#include "platform/backend/sdl/TextMarkup.h"

#include <gtest/gtest.h>

namespace {

using engine::Color;
using engine::TextMarkup;
using engine::TextRun;

const Color kRed = Color::FromBytes(255, 0, 0);
const Color kGreen = Color::FromBytes(0, 255, 0);

TEST(TextMarkup, SplitsRichTextIntoStyledRuns) {
    struct Case {
        const char* text;
        std::vector<TextRun> runs;
    };
    const Case cases[] = {
        {"plain", {{"plain", false, std::nullopt}}},
        {"a <b>bold</b> word",
         {{"a ", false, std::nullopt}, {"bold", true, std::nullopt}, {" word", false, std::nullopt}}},
        {"<color=#ff0000>red</color>!", {{"red", false, kRed}, {"!", false, std::nullopt}}},
        {"<COLOR=\"#00FF00\">green</color>", {{"green", false, kGreen}}},
        {"<color=#ff000080>half</color>", {{"half", false, Color::FromBytes(255, 0, 0, 128)}}},
        // The inner colour ends at its own closing tag, the outer one goes on.
        {"<color=#ff0000>r<color=#00ff00>g</color>r</color>",
         {{"r", false, kRed}, {"g", false, kGreen}, {"r", false, kRed}}},
        // An unreadable colour keeps the outer one but still pairs with its </color>.
        {"<color=#ff0000>a<color=red>b</color>c</color>d",
         {{"abc", false, kRed}, {"d", false, std::nullopt}}},
        {"<b><color=#ff0000>both</color></b>", {{"both", true, kRed}}},
        {"<i>unknown</i> <size=40>tags</size>", {{"unknown tags", false, std::nullopt}}},
        {"1 < 2 and 3 > 2", {{"1 < 2 and 3 > 2", false, std::nullopt}}},
        {"<b>unclosed", {{"unclosed", true, std::nullopt}}},
        {"stray </b></color>end", {{"stray end", false, std::nullopt}}},
        {"<b>", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TextMarkup::Parse(c.text, true), c.runs);
    }
}

TEST(TextMarkup, PlainLabelsKeepTheirTagsAsText) {
    EXPECT_EQ(TextMarkup::Parse("<b>x</b>", false),
              (std::vector<TextRun>{{"<b>x</b>", false, std::nullopt}}));
    EXPECT_TRUE(TextMarkup::Parse("", false).empty());
}

TEST(TextMarkup, ReadsOnlyHexColours) {
    EXPECT_EQ(TextMarkup::ParseColour("#0a0B0c"), Color::FromBytes(10, 11, 12));
    EXPECT_FALSE(TextMarkup::ParseColour("#12345").has_value());
    EXPECT_FALSE(TextMarkup::ParseColour("#gg0000").has_value());
    EXPECT_FALSE(TextMarkup::ParseColour("red").has_value());
}

}  // namespace

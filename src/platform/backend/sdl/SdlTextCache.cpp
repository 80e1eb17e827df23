/*
 * Labels become textures here, each kept under a key built from what shapes its pixels. Get
 * resolves the font name to a file, turns the label's size and box into output pixels and looks
 * the key up; on a miss Render parses the markup into runs, Layout wraps them into lines of
 * measured fragments, and Composite blends each fragment's glyphs into one block that is uploaded
 * as a texture. The cache's running byte total rises when a label is stored and falls through the
 * eviction callback, so entries have to leave through the cache for the budget to hold.
 */
#include "platform/backend/sdl/SdlTextCache.h"

#include "platform/backend/sdl/TextMarkup.h"
#include "platform/render/RenderList.h"

#include <algorithm>
#include <cmath>
#include <system_error>
#include <vector>

namespace engine {

namespace {

// A stretch of text in one style. The width stays 0 until MeasureAll or BreakWord fills it in,
// which has to happen before Put adds it to a line.
struct Fragment {
    std::string text;
    bool bold = false;
    SDL_Color colour{255, 255, 255, 255};
    int width = 0;
};

// The width is the sum of the fragments' widths, kept up by Put; Render aligns the line by it.
struct Line {
    std::vector<Fragment> fragments;
    int width = 0;
};

bool ShowsSomething(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return c != ' ' && c != '\t'; });
}

// Bytes taken by the first `characters` UTF-8 characters of text.
std::size_t Utf8Prefix(const std::string& text, int characters) {
    // Counts whole characters: one lead byte, then its continuation bytes (10xxxxxx). For "ıa" and
    // 1 character the result is 2, as ı takes two bytes. A count of 0 gives 0, and one beyond the
    // end gives the whole size.
    std::size_t at = 0;
    for (int i = 0; i < characters && at < text.size(); ++i) {
        ++at;
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0U) == 0x80U) {
            ++at;
        }
    }
    return at;
}

// Word wrapping over runs of different styles: a word may span several runs ("<b>Sa</b>ldır"), and
// only the spaces where a line breaks are dropped.
class Layout {
public:
    // The fonts are borrowed and must stay open while the layout is in use. A wrapWidth of 0 turns
    // wrapping off, leaving only the line breaks in the text.
    Layout(TTF_Font* regular, TTF_Font* bold, int wrapWidth)
        : regular_(regular), bold_(bold), wrap_(wrapWidth) {}

    // Can be called once per run: an unfinished word stays in word_, so the next run may continue
    // it. Going byte by byte suits UTF-8, because the bytes of a multi-byte character are all 0x80
    // or above and never look like a space or a line break.
    void Add(const std::string& text, bool bold, SDL_Color colour) {
        for (const char c : text) {
            if (c == '\r') {
                continue;
            }
            if (c == '\n') {
                // The pending word still belongs to the line being closed, so it is placed first.
                // Blanks left over after it are dropped and add nothing to the line's width.
                EndWord();
                lines_.emplace_back();
                space_.clear();
            } else if (c == ' ' || c == '\t') {
                // Only the first blank after a word places that word; for further blanks word_ is
                // empty, EndWord returns at once and they pile up in space_. A tab is kept as a
                // single space.
                EndWord();
                Append(space_, ' ', bold, colour);
            } else {
                Append(word_, c, bold, colour);
            }
        }
    }

    // Places the last word; blanks after it are dropped. The lines are moved out, so a Layout
    // serves for one label.
    std::vector<Line> Finish() {
        EndWord();
        return std::move(lines_);
    }

private:
    TTF_Font* FontOf(const Fragment& fragment) const { return fragment.bold ? bold_ : regular_; }

    int Measure(const Fragment& fragment) const {
        int width = 0;
        int height = 0;
        TTF_SizeUTF8(FontOf(fragment), fragment.text.c_str(), &width, &height);
        return width;
    }

    static void Append(std::vector<Fragment>& pieces, char c, bool bold, SDL_Color colour) {
        if (pieces.empty() || pieces.back().bold != bold || pieces.back().colour.r != colour.r ||
            pieces.back().colour.g != colour.g || pieces.back().colour.b != colour.b ||
            pieces.back().colour.a != colour.a) {
            pieces.push_back({std::string(), bold, colour, 0});
        }
        pieces.back().text += c;
    }

    int MeasureAll(std::vector<Fragment>& pieces) const {
        int width = 0;
        for (Fragment& piece : pieces) {
            piece.width = Measure(piece);
            width += piece.width;
        }
        return width;
    }

    void Put(Fragment fragment) {
        lines_.back().width += fragment.width;
        lines_.back().fragments.push_back(std::move(fragment));
    }

    // Places the pending blanks and word together, since only the word's width tells whether the
    // line breaks before it. With wrap 100, a line at 60 and a blank of 5, a word of 35 fits
    // exactly (100), while one of 40 makes 105 and starts a new line without the blank.
    void EndWord() {
        if (word_.empty()) {
            return;
        }
        const int wordWidth = MeasureAll(word_);
        const int spaceWidth = MeasureAll(space_);
        // An empty line is never broken: that would leave a blank line and gain no room.
        if (wrap_ > 0 && !lines_.back().fragments.empty() &&
            lines_.back().width + spaceWidth + wordWidth > wrap_) {
            lines_.emplace_back();
            space_.clear();
        }
        for (Fragment& space : space_) {
            Put(std::move(space));
        }
        space_.clear();
        // Checked again now that the blanks are placed. On a line's start they count too: with
        // wrap 100, leading blanks of 10 and a word of 95 also end up in BreakWord.
        if (wrap_ > 0 && lines_.back().width + wordWidth > wrap_) {
            BreakWord();
        } else {
            for (Fragment& piece : word_) {
                Put(std::move(piece));
            }
        }
        word_.clear();
    }

    // A word wider than the box is cut between characters.
    void BreakWord() {
        for (const Fragment& piece : word_) {
            std::string rest = piece.text;
            while (!rest.empty()) {
                int extent = 0;
                int count = 0;
                // The room left is clamped at 0 because the line can already be wider than the
                // box, after leading blanks or a character forced in below.
                TTF_MeasureUTF8(FontOf(piece), rest.c_str(), std::max(0, wrap_ - lines_.back().width),
                                &extent, &count);
                std::size_t bytes = Utf8Prefix(rest, count);
                // Nothing fits. A line with content is closed and the same text tried on a fresh
                // one; on an empty line one character is taken even if it sticks out, otherwise
                // the loop would never end.
                if (bytes == 0) {
                    if (!lines_.back().fragments.empty()) {
                        lines_.emplace_back();
                        continue;
                    }
                    bytes = Utf8Prefix(rest, 1);
                }
                Fragment part{rest.substr(0, bytes), piece.bold, piece.colour, 0};
                part.width = Measure(part);
                Put(std::move(part));
                rest.erase(0, bytes);
                // A new line is opened only while text remains, so the word's next piece, or the
                // next word, can carry on behind the last part.
                if (!rest.empty()) {
                    lines_.emplace_back();
                }
            }
        }
    }

    TTF_Font* regular_;
    TTF_Font* bold_;
    int wrap_;
    // Starts with one empty line, so lines_.back() is valid from the first character and even an
    // empty text yields a line.
    std::vector<Line> lines_{1};
    std::vector<Fragment> word_;
    // Blanks standing before word_, held back until it is known whether the line breaks there.
    std::vector<Fragment> space_;
};

SDL_Color ToSdl(Color colour) {
    return {static_cast<Uint8>(colour.RedByte()), static_cast<Uint8>(colour.GreenByte()),
            static_cast<Uint8>(colour.BlueByte()), static_cast<Uint8>(colour.AlphaByte())};
}

// Straight-alpha "over" of glyphs onto the block, so neighbouring pieces that overlap by a pixel keep
// their edges and transparent pixels keep no dark fringe.
void Composite(SDL_Surface* glyphs, SDL_Surface* block, int left, int top) {
    SDL_Surface* source = glyphs;
    // The loop below reads each pixel as one 32-bit value with alpha in the top byte, so other
    // formats are converted first.
    if (glyphs->format->format != SDL_PIXELFORMAT_ARGB8888) {
        source = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
        if (source == nullptr) {
            return;
        }
    }
    SDL_LockSurface(source);
    SDL_LockSurface(block);
    for (int y = 0; y < source->h; ++y) {
        const int by = top + y;
        // Rows and columns outside the block are skipped, as a glyph surface need not match the
        // measured size the block was made for.
        if (by < 0 || by >= block->h) {
            continue;
        }
        const auto* from = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(source->pixels) +
                                                           static_cast<std::ptrdiff_t>(y) * source->pitch);
        auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(block->pixels) +
                                             static_cast<std::ptrdiff_t>(by) * block->pitch);
        for (int x = 0; x < source->w; ++x) {
            const int bx = left + x;
            if (bx < 0 || bx >= block->w) {
                continue;
            }
            const Uint32 s = from[x];
            const Uint32 sa = s >> 24U;
            if (sa == 0) {
                continue;
            }
            const Uint32 d = to[bx];
            const Uint32 da = d >> 24U;
            // Half-covered white (alpha 128) over opaque black gives alpha 128 + 127 = 255 and
            // colour 255 * 128 / 255 = 128. Over an empty pixel the glyph's colour and alpha come
            // through unchanged. outA is not 0 here, since sa is at least 1.
            const Uint32 outA = sa + da * (255 - sa) / 255;
            Uint32 out = outA << 24U;
            for (const unsigned shift : {16U, 8U, 0U}) {
                const Uint32 sc = (s >> shift) & 0xFFU;
                const Uint32 dc = (d >> shift) & 0xFFU;
                const Uint32 c = (sc * sa + dc * da * (255 - sa) / 255) / outA;
                // The clamp is needed because outA is rounded down: white at alpha 1 over white at
                // alpha 1 gives outA 1 and a quotient of 509, which would spill into the next
                // channel.
                out |= std::min<Uint32>(c, 255) << shift;
            }
            to[bx] = out;
        }
    }
    SDL_UnlockSurface(block);
    SDL_UnlockSurface(source);
    if (source != glyphs) {
        SDL_FreeSurface(source);
    }
}

// Only the horizontal part of the alignment shapes the texture, so UpperLeft and LowerLeft labels
// can share one.
int HorizontalColumn(TextAlignment alignment) {
    switch (alignment) {
        case TextAlignment::UpperLeft:
        case TextAlignment::MiddleLeft:
        case TextAlignment::LowerLeft:
            return 0;
        case TextAlignment::UpperCenter:
        case TextAlignment::MiddleCenter:
        case TextAlignment::LowerCenter:
            return 1;
        case TextAlignment::UpperRight:
        case TextAlignment::MiddleRight:
        case TextAlignment::LowerRight:
            return 2;
    }
    return 1;
}

}  // namespace

namespace {

// Four bytes per pixel; a label without a texture has size 0 and costs nothing.
std::size_t BytesOf(const TextTexture& text) {
    return static_cast<std::size_t>(text.width) * static_cast<std::size_t>(text.height) * 4;
}

}  // namespace

SdlTextCache::SdlTextCache(SDL_Renderer* renderer, CanvasAssets assets, std::size_t capacity,
                           std::size_t byteBudget)
    : renderer_(renderer),
      assets_(std::move(assets)),
      byteBudget_(byteBudget),
      texts_(capacity,
             [this](const std::string& /*key*/, const TextTexture& text) { bytes_ -= BytesOf(text); }) {}

// The answer is remembered for each name, even "" for no font at all, so the disk is checked and a
// missing font reported once per name. The reference stays valid as more names are added, because
// unordered_map does not move its elements.
const std::string& SdlTextCache::FontFile(const std::string& name) {
    if (const auto found = fontFiles_.find(name); found != fontFiles_.end()) {
        return found->second;
    }
    std::error_code error;
    std::filesystem::path file;
    if (!name.empty()) {
        file = assets_.fontPath ? assets_.fontPath(name) : std::filesystem::path(name);
        if (file.empty() || !std::filesystem::is_regular_file(file, error)) {
            assets_.Report("font not found: " + name + ", using " + kFallbackFont);
            file.clear();
        }
    }
    if (file.empty()) {
        file = kFallbackFont;
        if (!std::filesystem::is_regular_file(file, error)) {
            assets_.Report(std::string("font not found: ") + kFallbackFont + ", texts are not drawn");
            file.clear();
        }
    }
    return fontFiles_.emplace(name, file.string()).first->second;
}

TTF_Font* SdlTextCache::Font(const std::string& file, int pointSize, bool bold) {
    // Bold has an entry of its own because the style is set on the open font itself; sharing one
    // would turn regular text bold.
    const std::string key = file + '\n' + std::to_string(pointSize) + (bold ? "b" : "");
    if (FontPtr* found = fonts_.Find(key)) {
        return found->get();
    }
    TTF_Font* font = TTF_OpenFont(file.c_str(), pointSize);
    if (font == nullptr && file != kFallbackFont) {
        // insert reports true only the first time, so a broken file is reported once and not for
        // each size.
        if (brokenFiles_.insert(file).second) {
            assets_.Report("cannot open font " + file + " (" + TTF_GetError() + "), using " + kFallbackFont);
        }
        font = TTF_OpenFont(kFallbackFont, pointSize);
    }
    if (font == nullptr) {
        return nullptr;
    }
    if (bold) {
        TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    }
    // A fallback font is stored under the requested file's key, so the broken file is not opened
    // again while the entry lasts.
    return fonts_.Insert(key, FontPtr(font, TTF_CloseFont)).get();
}

void SdlTextCache::ForgetTextures() {
    while (texts_.Size() > 0) {
        texts_.PopOldest();
    }
}

// The pointer refers to a cache entry that a later Get may evict; whoever needs the texture longer
// copies its shared_ptr. A non-null result can still hold a null texture, for instance for blank
// text.
const TextTexture* SdlTextCache::Get(const DrawText& text, float scale) {
    const std::string& file = FontFile(text.font);
    if (file.empty() || scale <= 0) {
        return nullptr;
    }
    // A pixelSize of 32 at scale 0.5 opens the font at 16; tiny labels stop at 1. A box width of 0
    // or less becomes 0, which means no wrapping.
    const int pointSize = std::max(1, static_cast<int>(std::lround(text.pixelSize * scale)));
    const int wrapWidth = std::max(0, static_cast<int>(std::lround(text.size.x * scale)));
    // The separators keep the numbers apart: size 1 with wrap 23 must not read like size 12 with
    // wrap 3.
    std::string key = file + '\n' + std::to_string(pointSize) + '\n' + std::to_string(wrapWidth) + '\n' +
                      std::to_string(HorizontalColumn(text.alignment));
    if (text.rich) {
        // Rich labels carry their colours in the texture, so the label's own colour is part of it.
        const SDL_Color colour = ToSdl(text.colour);
        key += "\nrich " + std::to_string(colour.r) + ' ' + std::to_string(colour.g) + ' ' +
               std::to_string(colour.b);
    }
    key += '\n';
    key += text.text;
    if (TextTexture* found = texts_.Find(key)) {
        return found;
    }
    TextTexture rendered = Render(text, file, pointSize, wrapWidth);
    // Labels that rendered to nothing are stored as well, at 0 bytes, so they are not laid out
    // again every frame.
    bytes_ += BytesOf(rendered);
    TextTexture& stored = texts_.Insert(key, std::move(rendered));
    // The newest entry is the one asked for: it stays even when it alone is over the budget.
    while (bytes_ > byteBudget_ && texts_.Size() > 1) {
        texts_.PopOldest();
    }
    return &stored;
}

TextTexture SdlTextCache::Render(const DrawText& text, const std::string& file, int pointSize,
                                 int wrapWidth) {
    TextTexture result;
    result.coloured = text.rich;
    TTF_Font* regular = Font(file, pointSize, false);
    TTF_Font* bold = Font(file, pointSize, true);
    if (regular == nullptr || bold == nullptr) {
        return result;
    }

    // Plain text is rendered white so that one texture can be tinted to any colour when drawn.
    // Rich text takes the label's colour as its default but stays opaque, as the label's alpha is
    // left to the drawing.
    const SDL_Color plain =
        text.rich ? SDL_Color{ToSdl(text.colour).r, ToSdl(text.colour).g, ToSdl(text.colour).b, 255}
                  : SDL_Color{255, 255, 255, 255};
    Layout layout(regular, bold, wrapWidth);
    for (const TextRun& run : TextMarkup::Parse(text.text, text.rich)) {
        layout.Add(run.text, run.bold, run.colour ? ToSdl(*run.colour) : plain);
    }
    const std::vector<Line> lines = layout.Finish();

    int width = 0;
    bool visible = false;
    for (const Line& line : lines) {
        width = std::max(width, line.width);
        for (const Fragment& fragment : line.fragments) {
            visible = visible || ShowsSomething(fragment.text);
        }
    }
    if (!visible || width <= 0) {
        return result;
    }
    const int lineSkip = TTF_FontLineSkip(regular);
    // The last line needs only its own height: three lines with a skip of 30 and a font height of
    // 28 take 2 * 30 + 28 = 88. Layout returns at least one line, so size() - 1 cannot wrap
    // around.
    const int height = static_cast<int>(lines.size() - 1) * lineSkip + TTF_FontHeight(regular);

    SDL_Surface* block = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (block == nullptr) {
        return result;
    }
    SDL_FillRect(block, nullptr, 0);
    const int column = HorizontalColumn(text.alignment);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        // In a block 200 wide, a line of 120 starts at 0, 40 or 80 for left, centre and right.
        int x = column == 0 ? 0 : column == 1 ? (width - line.width) / 2 : width - line.width;
        const int y = static_cast<int>(i) * lineSkip;
        for (const Fragment& fragment : line.fragments) {
            if (ShowsSomething(fragment.text)) {
                SDL_Surface* glyphs = TTF_RenderUTF8_Blended(fragment.bold ? bold : regular,
                                                             fragment.text.c_str(), fragment.colour);
                if (glyphs != nullptr) {
                    Composite(glyphs, block, x, y);
                    SDL_FreeSurface(glyphs);
                }
            }
            // Moves on by the measured width even for skipped blanks, which keeps the gaps between
            // words.
            x += fragment.width;
        }
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, block);
    SDL_FreeSurface(block);
    if (texture == nullptr) {
        return result;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    // Shared ownership lets a holder keep drawing the texture after the cache has evicted the
    // label.
    result.texture = std::shared_ptr<SDL_Texture>(texture, SDL_DestroyTexture);
    result.width = width;
    result.height = height;
    return result;
}

}  // namespace engine

/*
 * Wraps an SDL_ttf font handle: Open starts the library if needed, opens the face and returns an
 * owner whose destructor closes it. The other methods query or render through that handle. SDL_ttf
 * failures come back as null, false, 0 or an empty name rather than as exceptions.
 */
#include "engine/ui/detail/TtfFace.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/runtime/Log.h"

namespace tessera::engine::detail {

namespace {

TTF_Font* Font(void* font) {
    return static_cast<TTF_Font*>(font);
}

// Runs the start-up once, at the first call, and keeps the answer: after a failed start every
// later Open returns null without another try or log line.
bool EnsureTtf() {
    static const bool ready = [] {
        if (TTF_WasInit() == 0 && TTF_Init() != 0) {
            Log::Error(std::string("Text: SDL_ttf could not start: ") + TTF_GetError());
            return false;
        }
        return true;
    }();
    return ready;
}

}  // namespace

std::unique_ptr<TtfFace> TtfFace::Open(const std::string& path, long faceIndex, int pixelSize) {
    if (!EnsureTtf()) {
        return nullptr;
    }
    TTF_Font* font = TTF_OpenFontIndex(path.c_str(), pixelSize, faceIndex);
    if (font == nullptr) {
        Log::Warning("Text: can't open font " + path + " face " + std::to_string(faceIndex) + ": " +
                     TTF_GetError());
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    // The constructor is private, so std::make_unique can't reach it.
    return std::unique_ptr<TtfFace>(new TtfFace(font));
}

TtfFace::~TtfFace() {
    TTF_CloseFont(Font(_font));
}

std::string TtfFace::FamilyName() const {
    const char* name = TTF_FontFaceFamilyName(Font(_font));
    return name != nullptr ? name : "";
}

bool TtfFace::HasGlyph(char32_t codePoint) const {
    return TTF_GlyphIsProvided32(Font(_font), static_cast<Uint32>(codePoint)) != 0;
}

int TtfFace::Ascent() const {
    return TTF_FontAscent(Font(_font));
}

int TtfFace::Descent() const {
    return TTF_FontDescent(Font(_font));
}

int TtfFace::LineSkip() const {
    return TTF_FontLineSkip(Font(_font));
}

int TtfFace::MeasureWidth(std::string_view utf8) const {
    if (utf8.empty()) {
        return 0;
    }
    // SDL_ttf reads up to a terminating zero, which a string_view does not promise, hence the
    // copy.
    const std::string text(utf8);
    int width = 0;
    int height = 0;
    if (TTF_SizeUTF8(Font(_font), text.c_str(), &width, &height) != 0) {
        return 0;
    }
    return width;
}

bool TtfFace::RenderCoverage(std::string_view utf8, std::vector<std::uint8_t>& coverage, int& width,
                             int& height) const {
    const std::string text(utf8);
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(Font(_font), text.c_str(), SDL_Color{255, 255, 255, 255});
    if (rendered == nullptr) {
        return false;
    }
    // RGBA32 lays the bytes out as R, G, B, A on either byte order, so alpha sits at offset 3 of
    // each pixel. The caller's coverage, width and height stay untouched until this conversion has
    // succeeded.
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (converted == nullptr) {
        return false;
    }
    width = converted->w;
    height = converted->h;
    coverage.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    SDL_LockSurface(converted);
    const auto* pixels = static_cast<const std::uint8_t*>(converted->pixels);
    for (int y = 0; y < height; ++y) {
        // Rows lie pitch bytes apart, which can be more than width times 4. Within a row, the
        // coverage of x = 2 is byte 11.
        const std::uint8_t* row = pixels + static_cast<std::ptrdiff_t>(y) * converted->pitch;
        for (int x = 0; x < width; ++x) {
            coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                     static_cast<std::size_t>(x)] = row[x * 4 + 3];
        }
    }
    SDL_UnlockSurface(converted);
    SDL_FreeSurface(converted);
    return true;
}

}  // namespace tessera::engine::detail

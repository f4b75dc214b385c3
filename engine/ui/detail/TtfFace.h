#pragma once
// One font face at one pixel size, through SDL_ttf (the only file that includes it). Glyphs are
// shaped by HarfBuzz inside SDL_ttf; runs are rendered white as coverage (alpha) only, because
// colour is the text's material's business.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tessera::engine::detail {

class TtfFace {
public:
    // Null (and a logged warning) when the file can't be opened as a font with this face index.
    static std::unique_ptr<TtfFace> Open(const std::string& path, long faceIndex, int pixelSize);
    ~TtfFace();
    TtfFace(const TtfFace&) = delete;
    TtfFace& operator=(const TtfFace&) = delete;

    std::string FamilyName() const;
    bool HasGlyph(char32_t codePoint) const;
    int Ascent() const;
    int Descent() const;  // negative: below the baseline
    int LineSkip() const;
    int MeasureWidth(std::string_view utf8) const;
    // Coverage of the rendered run, top row first; width and height of the run.
    bool RenderCoverage(std::string_view utf8, std::vector<std::uint8_t>& coverage, int& width,
                        int& height) const;

private:
    explicit TtfFace(void* font) : _font(font) {}
    void* _font;
};

}  // namespace tessera::engine::detail

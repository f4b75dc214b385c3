#pragma once
// The fonts texts are drawn with. SDL_ttf has no fallback of its own, so each language has a
// chain of faces and every run of text is drawn with the first face of the chain that has its
// glyphs. Regional faces go first for the languages that need them: Japanese with the Japanese
// face of the CJK collection, Simplified Chinese with its Chinese face (the same code points
// take different shapes in the two). DejaVu covers Latin (Turkish and Polish letters included)
// and Cyrillic. Fonts come from resources/Fonts when the game ships them, else from the
// system's font folders.
//
// Languages are tags: "en", "ru", "fr", "de", "it", "ja", "pl", "es", "tr", "zh-Hans".
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tessera::engine {

namespace detail {
class TtfFace;
}

struct FontFaceInfo {
    std::string Path;
    long Index = 0;  // the face inside a collection (.ttc)
    std::string Family;
};

struct TextLayoutSettings {
    int PixelSize = 32;
    // Lines break at word boundaries (and between CJK characters) to fit; 0: no wrapping.
    float WrapWidth = 0.0f;
    // Where shorter lines sit: 0 left, 0.5 centred, 1 right.
    float HorizontalAlignment = 0.0f;
    float LineSpacing = 1.0f;
    // Empty: the library's current language.
    std::string Language;
};

// White glyphs as alpha, bottom row first (ready for a Texture).
struct RasterizedText {
    int Width = 0;
    int Height = 0;
    int LineCount = 0;
    std::vector<std::uint8_t> Rgba;
};

class FontLibrary {
public:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    static FontLibrary& Instance();

    // Code points of UTF-8 text; malformed bytes become U+FFFD.
    static std::u32string DecodeUtf8(std::string_view utf8);

    // "ja-JP" -> "ja", "zh", "zh-CN" and "zh-Hans" -> "zh-Hans"; anything else its first subtag.
    static std::string NormalizeLanguage(std::string_view language);

    // The language texts are drawn for; texts redraw when it changes.
    void SetLanguage(std::string_view language);
    const std::string& Language() const { return _language; }
    std::uint64_t LanguageVersion() const { return _languageVersion; }

    // The faces tried in order for the language (empty language: the current one).
    const std::vector<FontFaceInfo>& Chain(std::string_view language = {});
    // The position in the chain of the face that draws the code point, or -1 when none has it.
    int FaceFor(char32_t codePoint, std::string_view language = {});

    RasterizedText Rasterize(std::string_view utf8, const TextLayoutSettings& settings);
    // Whether the CJK collection was scanned yet (texts that need only Latin never scan it).
    bool RegionalFacesDiscovered() const { return _regionalDiscovered; }
    // The size Rasterize would give, without drawing.
    std::pair<int, int> Measure(std::string_view utf8, const TextLayoutSettings& settings);

private:
    struct Line {
        std::size_t Begin;
        std::size_t End;
        int Width;
    };
    struct Shaped;
    struct LineMetrics {
        int Ascent = 0;
        int Height = 0;  // of one line
        int Step = 0;    // from one baseline to the next
    };

    // Latin first; the CJK collection's regional faces when a text first needs them.
    void Discover();
    void DiscoverRegionalFaces();
    int FindInChain(char32_t codePoint, std::string_view language);
    const std::vector<int>& ChainIds(std::string_view language);
    detail::TtfFace* Face(int faceId, int pixelSize);
    Shaped Shape(std::string_view utf8, const TextLayoutSettings& settings);
    int RangeWidth(const Shaped& shaped, std::size_t begin, std::size_t end, int pixelSize);
    std::vector<Line> BreakLines(const Shaped& shaped, const TextLayoutSettings& settings);
    LineMetrics Metrics(const Shaped& shaped, const TextLayoutSettings& settings);

    std::vector<FontFaceInfo> _faces;  // every face found
    int _latinFace = -1;
    int _japaneseFace = -1;
    int _chineseFace = -1;
    std::map<std::string, std::vector<int>, std::less<>> _chains;
    std::map<std::string, std::vector<FontFaceInfo>, std::less<>> _chainInfos;
    std::map<std::pair<int, int>, std::unique_ptr<detail::TtfFace>> _open;
    std::string _language = "en";
    std::uint64_t _languageVersion = 0;
    bool _discovered = false;
    bool _regionalDiscovered = false;
};

}  // namespace tessera::engine

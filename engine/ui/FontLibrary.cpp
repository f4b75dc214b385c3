/*
 * Turns UTF-8 text into line layouts and white RGBA bitmaps, choosing a font face for each
 * character. Text is decoded, each code point gets a face from the language's chain, the result is
 * broken into lines, and those lines are either measured or drawn. Measure and Rasterize share
 * these steps, so their sizes come from the same layout. Face ids are positions in _faces, which
 * only grows, so ids held by chains and by the cache of opened fonts stay valid. The Chinese and
 * Japanese faces are looked up late, and finding them discards the chains built before.
 */
#include "engine/ui/FontLibrary.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <span>

#include "engine/runtime/Log.h"
#include "engine/runtime/Resources.h"
#include "engine/ui/detail/TtfFace.h"

namespace tessera::engine {

namespace {

// Faces are probed for glyphs at one size; glyph coverage does not depend on the size.
constexpr int ProbeSize = 16;

const char* const LatinFiles[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                  "/usr/share/fonts/dejavu/DejaVuSans.ttf"};
// Tried in order, so the Medium weight is used only when neither Regular file exists.
const char* const CjkFiles[] = {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
                                "/usr/share/fonts/noto-cjk/NotoSansCJK-Regular.ttc",
                                "/usr/share/fonts/opentype/noto/NotoSansCJK-Medium.ttc"};

// Fonts shipped in the resources win over the system's, and within each group the first match is
// taken. An empty string means that nothing was found.
std::string FindFile(std::string_view resource, std::initializer_list<const char*> extensions,
                     std::span<const char* const> system) {
    for (const char* extension : extensions) {
        if (auto found = Resources::Find(resource, {extension})) {
            return found->string();
        }
    }
    for (const char* path : system) {
        if (std::filesystem::exists(path)) {
            return path;
        }
    }
    return {};
}

// Encodes one code point so that runs can go back to the font as UTF-8. U+3042 takes the
// three-byte branch: 0xE0 | 3, 0x80 | 1 and 0x80 | 2 give E3 81 82. Values above U+10FFFF must not
// come in; DecodeUtf8 has already replaced them.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

// Malformed bytes become U+FFFD, so a damaged text shows a mark instead of stopping.
std::u32string FontLibrary::DecodeUtf8(std::string_view text) {
    std::u32string out;
    // Each pass consumes at least one byte and adds one code point, so the byte count is enough
    // room.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // The leading bits give the sequence length; 0 marks a byte that cannot start one, such as
        // a stray continuation byte.
        int length = byte < 0x80           ? 1
                     : (byte >> 5) == 0x6  ? 2
                     : (byte >> 4) == 0xE  ? 3
                     : (byte >> 3) == 0x1E ? 4
                                           : 0;
        if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) {
            out += U'\uFFFD';
            ++i;
            continue;
        }
        // The mask strips the length bits of the lead byte: 0x1F for two bytes, 0x0F for three,
        // 0x07 for four.
        char32_t cp = length == 1 ? byte : byte & (0x7F >> length);
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            cp = (cp << 6) | (next & 0x3F);
        }
        // Surrogates and values past U+10FFFF are not characters. Only one byte is skipped, so
        // that decoding picks up again at the next good one: E3 81 41 gives two marks and then
        // "A".
        if (!valid || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out += U'\uFFFD';
            ++i;
            continue;
        }
        out += cp;
        i += static_cast<std::size_t>(length);
    }
    return out;
}

namespace {

// The newline is left out on purpose of the layout: callers test for it separately, because it
// ends a line instead of being trimmed. U+3000 also counts as CJK, so BreakLines takes it as a
// unit of its own.
bool IsSpace(char32_t cp) {
    return cp == U' ' || cp == U'\t' || cp == U'\u3000' || cp == U'\u00A0';
}

// Characters between which a line may break without a space (Chinese and Japanese text).
bool IsCjk(char32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x2FFFF);
}

// Closing marks that must not begin a line.
bool NoBreakBefore(char32_t cp) {
    static const std::u32string marks =
        U"、。，．！？）」』】〕〉》・ー：；々ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ!),.:;?]}";
    return marks.find(cp) != std::u32string::npos;
}

}  // namespace

// Text with a face chosen for each code point; Text and Faces have the same length, and -1 in
// Faces means no face at all. Chain is a copy, so it outlives the clearing of _chains while a text
// is being shaped.
struct FontLibrary::Shaped {
    std::u32string Text;
    std::vector<int> Faces;  // face id per code point
    std::vector<int> Chain;
};

// Defined here because _open holds unique_ptrs to TtfFace, which the header only declares;
// destroying them needs the full type.
FontLibrary::FontLibrary() = default;
FontLibrary::~FontLibrary() = default;

FontLibrary& FontLibrary::Instance() {
    static FontLibrary library;
    return library;
}

// Case and underscores are evened out first, so "zh_Hans_CN" becomes "zh-hans-cn" and returns
// "zh-Hans", while "pt_BR" becomes "pt-br" and returns "pt".
std::string FontLibrary::NormalizeLanguage(std::string_view language) {
    std::string lower;
    for (char c : language) {
        lower += c == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (lower == "zh" || lower == "zh-cn" || lower == "zh-hans" || lower == "zh-sg" ||
        lower.starts_with("zh-hans")) {
        return "zh-Hans";
    }
    const auto dash = lower.find('-');
    return dash == std::string::npos ? lower : lower.substr(0, dash);
}

void FontLibrary::SetLanguage(std::string_view language) {
    std::string normalized = NormalizeLanguage(language);
    // Compared after normalizing, so going from "ja" to "ja-JP" leaves the version alone and
    // causes no redraw.
    if (normalized != _language) {
        _language = std::move(normalized);
        ++_languageVersion;
    }
}

void FontLibrary::Discover() {
    if (_discovered) {
        return;
    }
    // Set before the search, so a missing font is looked for and logged once, not at every text.
    _discovered = true;
    if (const std::string latin = FindFile("Fonts/DejaVuSans", {".ttf"}, LatinFiles); !latin.empty()) {
        // This face is opened only to check the file and read its family name; Face() opens it
        // again at the sizes that are drawn.
        if (auto face = detail::TtfFace::Open(latin, 0, ProbeSize)) {
            _latinFace = static_cast<int>(_faces.size());
            _faces.push_back({latin, 0, face->FamilyName()});
        }
    }
    if (_latinFace < 0) {
        Log::Error("Text: no Latin font found (DejaVu Sans); texts will be empty");
    }
}

void FontLibrary::DiscoverRegionalFaces() {
    if (_regionalDiscovered) {
        return;
    }
    _regionalDiscovered = true;
    // A collection holds one face per region; pick them by family name ("Noto Sans CJK JP").
    if (const std::string cjk = FindFile("Fonts/NotoSansCJK-Regular", {".ttc"}, CjkFiles); !cjk.empty()) {
        // The scan ends when both faces are found, when an index does not open, or after ten
        // faces.
        for (long index = 0; index < 10 && (_japaneseFace < 0 || _chineseFace < 0); ++index) {
            auto face = detail::TtfFace::Open(cjk, index, ProbeSize);
            if (!face) {
                break;
            }
            const std::string family = face->FamilyName();
            int* slot = family.ends_with(" JP")   ? &_japaneseFace
                        : family.ends_with(" SC") ? &_chineseFace
                                                  : nullptr;
            // The first face of each region is kept; a later family with the same ending is
            // ignored.
            if (slot != nullptr && *slot < 0) {
                *slot = static_cast<int>(_faces.size());
                _faces.push_back({cjk, index, family});
            }
        }
    }
    if (_japaneseFace < 0 || _chineseFace < 0) {
        Log::Warning("Text: the Chinese and Japanese faces were not found (Noto Sans CJK)");
    }
    // The chains made so far lacked them; the regional faces only ever come after the faces those
    // chains had, so positions already handed out stay right.
    _chains.clear();
    // Filled together with _chains, so both are cleared together. References returned earlier by
    // ChainIds or Chain are invalid from here on.
    _chainInfos.clear();
}

// Returns the face ids to try, in order, building and caching the chain on first use. With Latin
// as 0, Japanese as 1 and Chinese as 2, "ja" gives 1, 0, 2 and "en" gives 0, 2, 1; before the
// regional scan "en" gives just 0. The reference holds only until DiscoverRegionalFaces clears the
// cache.
const std::vector<int>& FontLibrary::ChainIds(std::string_view language) {
    Discover();
    const std::string tag = language.empty() ? _language : NormalizeLanguage(language);
    if (tag == "ja" || tag == "zh-Hans") {
        DiscoverRegionalFaces();  // their own face goes first
    }
    if (auto found = _chains.find(tag); found != _chains.end()) {
        return found->second;
    }
    std::vector<int> chain;
    // Skips faces that were not found and those already in the chain, so the regional face put
    // first is not listed twice.
    auto add = [&chain](int face) {
        if (face >= 0 && std::find(chain.begin(), chain.end(), face) == chain.end()) {
            chain.push_back(face);
        }
    };
    if (tag == "ja") {
        add(_japaneseFace);
    } else if (tag == "zh-Hans") {
        add(_chineseFace);
    }
    add(_latinFace);
    add(_chineseFace);
    add(_japaneseFace);
    std::vector<FontFaceInfo> infos;
    for (int face : chain) {
        infos.push_back(_faces[static_cast<std::size_t>(face)]);
    }
    _chainInfos[tag] = std::move(infos);
    return _chains.emplace(tag, std::move(chain)).first->second;
}

const std::vector<FontFaceInfo>& FontLibrary::Chain(std::string_view language) {
    // Scanning first makes the list complete even for a Latin language, and keeps the clearing
    // ahead of the ChainIds call that fills _chainInfos.
    DiscoverRegionalFaces();
    ChainIds(language);
    const std::string tag = language.empty() ? _language : NormalizeLanguage(language);
    return _chainInfos[tag];
}

// Opens a face once per size and keeps it until the library is destroyed; the caller gets a
// pointer it does not own. A failed open leaves the slot null, so it returns null and is tried
// again at the next call. The id must not be negative.
detail::TtfFace* FontLibrary::Face(int faceId, int pixelSize) {
    auto& slot = _open[{faceId, pixelSize}];
    if (!slot) {
        const FontFaceInfo& info = _faces[static_cast<std::size_t>(faceId)];
        slot = detail::TtfFace::Open(info.Path, info.Index, pixelSize);
    }
    return slot.get();
}

int FontLibrary::FaceFor(char32_t codePoint, std::string_view language) {
    // After the regional scan a miss is final, since no further faces can turn up.
    if (const int found = FindInChain(codePoint, language); found >= 0 || _regionalDiscovered) {
        return found;
    }
    // Scanning the CJK collection costs milliseconds: only once a text needs more than Latin.
    DiscoverRegionalFaces();
    return FindInChain(codePoint, language);
}

int FontLibrary::FindInChain(char32_t codePoint, std::string_view language) {
    // Holding the reference through the loop works because Face() changes only _open, not the
    // chains.
    const std::vector<int>& chain = ChainIds(language);
    for (std::size_t i = 0; i < chain.size(); ++i) {
        if (detail::TtfFace* face = Face(chain[i], ProbeSize); face != nullptr && face->HasGlyph(codePoint)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Gives every code point a face id. One that no face covers takes the face of the character before
// it, and leading spaces take the first face of the chain.
FontLibrary::Shaped FontLibrary::Shape(std::string_view utf8, const TextLayoutSettings& settings) {
    Shaped shaped;
    shaped.Text = DecodeUtf8(utf8);
    shaped.Chain = ChainIds(settings.Language);
    shaped.Faces.resize(shaped.Text.size(), shaped.Chain.empty() ? -1 : shaped.Chain.front());
    int previous = shaped.Faces.empty() ? -1 : shaped.Faces.front();
    for (std::size_t i = 0; i < shaped.Text.size(); ++i) {
        const char32_t cp = shaped.Text[i];
        if (IsSpace(cp) || cp == U'\n') {
            shaped.Faces[i] = previous;  // spaces stay in the run around them
            continue;
        }
        const int index = FaceFor(cp, settings.Language);
        // A position past the copied chain means that FaceFor has just scanned the regional faces.
        // For "a" followed by a Japanese letter, the copy holds one face and the letter comes back
        // at position 1 or 2, so the chain is fetched again; position 0 still means the same face.
        if (index >= static_cast<int>(shaped.Chain.size())) {
            shaped.Chain = ChainIds(settings.Language);  // grew by the regional faces
        }
        // Nothing has it: the first face draws its missing-glyph box.
        shaped.Faces[i] = index >= 0 ? shaped.Chain[static_cast<std::size_t>(index)] : previous;
        previous = shaped.Faces[i];
    }
    return shaped;
}

// Measures the half-open range from begin to end by joining neighbours with the same face into one
// string. Rasterize splits its lines the same way, so the pen moves by the widths counted here.
// Code points without a face add nothing.
int FontLibrary::RangeWidth(const Shaped& shaped, std::size_t begin, std::size_t end, int pixelSize) {
    int width = 0;
    std::string run;
    for (std::size_t i = begin; i < end;) {
        const int faceId = shaped.Faces[i];
        run.clear();
        std::size_t j = i;
        for (; j < end && shaped.Faces[j] == faceId; ++j) {
            AppendUtf8(run, shaped.Text[j]);
        }
        if (faceId >= 0) {
            if (detail::TtfFace* face = Face(faceId, pixelSize)) {
                width += face->MeasureWidth(run);
            }
        }
        i = j;
    }
    return width;
}

// Fills lines greedily, unit by unit; the current line is the range from lineBegin to lineEnd. If
// "aa bb" has room only for "aa", the units are "aa " and "bb": the second does not fit, so the
// first line closes as 0 to 2 with its space trimmed, and the next starts at 3. The result has at
// least one line, even for an empty text, and callers rely on that when they subtract one.
std::vector<FontLibrary::Line> FontLibrary::BreakLines(const Shaped& shaped,
                                                       const TextLayoutSettings& settings) {
    const std::u32string& text = shaped.Text;
    const int size = settings.PixelSize;
    const float wrap = settings.WrapWidth;
    std::vector<Line> lines;
    auto trimmedEnd = [&text](std::size_t begin, std::size_t end) {
        while (end > begin && IsSpace(text[end - 1])) {
            --end;
        }
        return end;
    };
    auto finish = [&](std::size_t begin, std::size_t end) {
        const std::size_t trimmed = trimmedEnd(begin, end);
        lines.push_back({begin, trimmed, RangeWidth(shaped, begin, trimmed, size)});
    };

    std::size_t lineBegin = 0;
    std::size_t lineEnd = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == U'\n') {
            finish(lineBegin, i);
            lineBegin = lineEnd = ++i;
            continue;
        }
        // The next unit: a word with its trailing spaces, or one CJK character.
        std::size_t unitEnd = i + 1;
        if (!IsCjk(text[i])) {
            // If the unit starts with a space, this loop stops at once and the next one gathers
            // the spaces alone.
            while (unitEnd < text.size() && !IsSpace(text[unitEnd - 1]) && !IsSpace(text[unitEnd]) &&
                   text[unitEnd] != U'\n' && !IsCjk(text[unitEnd])) {
                ++unitEnd;
            }
            while (unitEnd < text.size() && IsSpace(text[unitEnd])) {
                ++unitEnd;
            }
        }
        // Closing marks join the unit before them, so a wrap moves both together.
        while (unitEnd < text.size() && NoBreakBefore(text[unitEnd])) {
            ++unitEnd;
        }
        // Trailing spaces are left out of the width, so they may hang past the edge without
        // forcing a wrap. An empty line is not closed here, which avoids blank lines before a long
        // word.
        if (wrap > 0.0f && lineEnd > lineBegin &&
            static_cast<float>(RangeWidth(shaped, lineBegin, trimmedEnd(lineBegin, unitEnd), size)) > wrap) {
            finish(lineBegin, lineEnd);
            lineBegin = i;
        }
        // A word longer than the whole width is broken between its letters.
        if (wrap > 0.0f && lineBegin == i &&
            static_cast<float>(RangeWidth(shaped, i, trimmedEnd(i, unitEnd), size)) > wrap &&
            unitEnd - i > 1) {
            // At least one character is taken even if it is wider than the line, so the loop moves
            // forward. The rest of the word is read again as a new unit and can share its last
            // line with the next word.
            std::size_t fit = i + 1;
            while (fit < unitEnd && static_cast<float>(RangeWidth(shaped, i, fit + 1, size)) <= wrap) {
                ++fit;
            }
            finish(i, fit);
            lineBegin = lineEnd = i = fit;
            continue;
        }
        lineEnd = unitEnd;
        i = unitEnd;
    }
    // A final newline opens one more, empty line: "a\n" gives two lines.
    if (lineEnd > lineBegin || lines.empty() || (!text.empty() && text.back() == U'\n')) {
        finish(lineBegin, lineEnd > lineBegin ? lineEnd : lineBegin);
    }
    return lines;
}

FontLibrary::LineMetrics FontLibrary::Metrics(const Shaped& shaped, const TextLayoutSettings& settings) {
    // One line height and baseline for the whole text, from the faces it uses, so that lines in
    // mixed scripts stay evenly spaced.
    std::vector<int> used;
    for (int faceId : shaped.Faces) {
        if (faceId >= 0 && std::find(used.begin(), used.end(), faceId) == used.end()) {
            used.push_back(faceId);
        }
    }
    // A text without a usable face, such as one holding only newlines in an empty-faced run, falls
    // back to the first face of the chain.
    if (used.empty() && !shaped.Chain.empty()) {
        used.push_back(shaped.Chain.front());
    }
    LineMetrics metrics;
    int descent = 0;
    int lineSkip = 0;
    for (int faceId : used) {
        if (detail::TtfFace* face = Face(faceId, settings.PixelSize)) {
            metrics.Ascent = std::max(metrics.Ascent, face->Ascent());
            // Descent is counted below the baseline as a negative number, hence min here and the
            // subtraction below. With ascent 30, descent -8 and line skip 37, Height is 38, and a
            // spacing of 1.5 makes Step 57.
            descent = std::min(descent, face->Descent());
            lineSkip = std::max(lineSkip, face->LineSkip());
        }
    }
    metrics.Height = std::max(metrics.Ascent - descent, lineSkip);
    metrics.Step = static_cast<int>(std::lround(static_cast<float>(metrics.Height) * settings.LineSpacing));
    return metrics;
}

std::pair<int, int> FontLibrary::Measure(std::string_view utf8, const TextLayoutSettings& settings) {
    if (utf8.empty() || settings.PixelSize <= 0) {
        return {0, 0};
    }
    const Shaped shaped = Shape(utf8, settings);
    const std::vector<Line> lines = BreakLines(shaped, settings);
    int width = 0;
    for (const Line& line : lines) {
        width = std::max(width, line.Width);
    }
    const LineMetrics metrics = Metrics(shaped, settings);
    // The last line counts with its full height and the others with their step: three lines with
    // Step 57 and Height 38 make 2 * 57 + 38 = 152.
    return {width, metrics.Step * static_cast<int>(lines.size() - 1) + metrics.Height};
}

// Draws the runs into a one-byte alpha buffer with the top row first, then expands that to RGBA
// upside down. Empty text or a size of zero or less returns a result with no pixels.
RasterizedText FontLibrary::Rasterize(std::string_view utf8, const TextLayoutSettings& settings) {
    RasterizedText result;
    if (utf8.empty() || settings.PixelSize <= 0) {
        return result;
    }
    const Shaped shaped = Shape(utf8, settings);
    const std::vector<Line> lines = BreakLines(shaped, settings);

    const LineMetrics metrics = Metrics(shaped, settings);
    const int ascent = metrics.Ascent;
    const int lineHeight = metrics.Height;
    const int step = metrics.Step;
    int width = 0;
    for (const Line& line : lines) {
        width = std::max(width, line.Width);
    }
    // At least one pixel each way, so a text of zero width still yields a bitmap.
    result.Width = std::max(width, 1);
    result.Height = std::max(step * static_cast<int>(lines.size() - 1) + lineHeight, 1);
    result.LineCount = static_cast<int>(lines.size());

    std::vector<std::uint8_t> alpha(
        static_cast<std::size_t>(result.Width) * static_cast<std::size_t>(result.Height), 0);
    std::vector<std::uint8_t> coverage;
    std::string run;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const Line& line = lines[l];
        const int baseline = static_cast<int>(l) * step + ascent;
        // A 60 pixel line in a 100 pixel bitmap starts at 0, 20 or 40 for alignments of 0, 0.5 and
        // 1.
        int x = static_cast<int>(
            std::lround(static_cast<float>(result.Width - line.Width) * settings.HorizontalAlignment));
        for (std::size_t i = line.Begin; i < line.End;) {
            const int faceId = shaped.Faces[i];
            run.clear();
            std::size_t j = i;
            for (; j < line.End && shaped.Faces[j] == faceId; ++j) {
                AppendUtf8(run, shaped.Text[j]);
            }
            // Advanced before the continue below, which would otherwise repeat the same run
            // forever.
            i = j;
            detail::TtfFace* face = faceId >= 0 ? Face(faceId, settings.PixelSize) : nullptr;
            int runWidth = 0;
            int runHeight = 0;
            if (face == nullptr || !face->RenderCoverage(run, coverage, runWidth, runHeight)) {
                continue;
            }
            // Faces with different ascents share the baseline: if the tallest has 30 and this one
            // 25, its bitmap starts 5 rows lower.
            const int top = baseline - face->Ascent();
            for (int y = 0; y < runHeight; ++y) {
                const int ty = top + y;
                if (ty < 0 || ty >= result.Height) {
                    continue;
                }
                for (int rx = 0; rx < runWidth; ++rx) {
                    const int tx = x + rx;
                    if (tx < 0 || tx >= result.Width) {
                        continue;
                    }
                    std::uint8_t& to =
                        alpha[static_cast<std::size_t>(ty) * static_cast<std::size_t>(result.Width) +
                              static_cast<std::size_t>(tx)];
                    // Where neighbouring runs overlap, the stronger coverage stays, so a faint
                    // edge does not erase a glyph and the byte cannot overflow.
                    to = std::max(to,
                                  coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(runWidth) +
                                           static_cast<std::size_t>(rx)]);
                }
            }
            x += face->MeasureWidth(run);
        }
    }
    // White texels carrying the coverage, bottom row first.
    result.Rgba.resize(alpha.size() * 4);
    for (int y = 0; y < result.Height; ++y) {
        const std::size_t from = static_cast<std::size_t>(y) * static_cast<std::size_t>(result.Width);
        // In a bitmap of three rows, row 0 goes to row 2 and row 1 stays.
        const std::size_t to =
            static_cast<std::size_t>(result.Height - 1 - y) * static_cast<std::size_t>(result.Width);
        for (int x = 0; x < result.Width; ++x) {
            std::uint8_t* texel = &result.Rgba[(to + static_cast<std::size_t>(x)) * 4];
            // Colour is white even where alpha is zero, so texture filtering does not pull dark
            // edges into the glyphs.
            texel[0] = texel[1] = texel[2] = 255;
            texel[3] = alpha[from + static_cast<std::size_t>(x)];
        }
    }
    return result;
}

}  // namespace tessera::engine

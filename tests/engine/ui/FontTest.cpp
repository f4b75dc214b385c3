// Fonts for the game's ten languages, and texts drawn through them.
#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/runtime/Resources.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTree.h"

namespace tessera::engine::test {

namespace {

// Ties a language's column in the localization table to the tag that selects its font chain, so
// the sample test and the shipped-text test walk the same list.
struct LanguageSample {
    const char* Field;  // the language's field in the game's localization table
    const char* Tag;
    const char* Sample;
};

// Texts of the kind the game shows, with each language's own letters and punctuation.
const LanguageSample Samples[] = {
    {"English", "en", "Puzzle complete! Next level… “Gallery” — 100% (3/4)"},
    {"Russian", "ru", "Пазл собран! Следующий уровень — ещё? Съешь же ЁЖИК «Галерея»"},
    {"French", "fr", "Félicitations ! Niveau suivant : « Château », cœur, garçon, où, île, à bientôt"},
    {"German", "de", "Glückwunsch! Nächstes Level: Straße, Größe, Übung „Galerie“"},
    {"Italian", "it", "Complimenti! Livello successivo: perché città è più, «Galleria»"},
    {"Japanese", "ja", "パズル完成！次のレベルへ。設定・ギャラリー「直す」、読み込み中…"},
    {"Polish", "pl", "Gratulacje! Następny poziom: zażółć gęślą jaźń, ŻÓŁW „Galeria”"},
    {"Spanish", "es", "¡Felicidades! ¿Siguiente nivel? Añadir, corazón, pingüino"},
    {"Turkish", "tr", "Tebrikler! Sonraki seviye: İstanbul, ılık, şeker, çiçek, öğün, Ğ Ş Ç Ö Ü"},
    {"ChineseSimplified", "zh-Hans", "拼图完成！下一关。设置、画廊“直”，加载中…"},
};

// Names a code point in failure messages, padded to at least four digits: U'A' gives U+0041. The
// longest 32-bit value needs ten characters, so the buffer has room to spare.
std::string Hex(char32_t cp) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(cp));
    return buffer;
}

// Looks up each decoded code point in the chain for the tag. It uses EXPECT, so one run lists all
// the missing glyphs of a text instead of stopping at the first.
void ExpectEveryGlyph(const std::string& text, const char* tag, const std::string& where) {
    FontLibrary& fonts = FontLibrary::Instance();
    for (char32_t cp : FontLibrary::DecodeUtf8(text)) {
        // Spaces and line breaks leave no ink, so a face without them is no failure.
        if (cp == U' ' || cp == U'\n') {
            continue;
        }
        // FaceFor gives an index into the language's chain, and a negative one means that no face
        // there has the glyph.
        EXPECT_GE(fonts.FaceFor(cp, tag), 0)
            << where << ": no face of the " << tag << " chain has " << Hex(cp);
    }
}

}  // namespace

TEST(FontTest, EverySampleCodePointHasAGlyphInItsLanguageChain) {
    for (const LanguageSample& sample : Samples) {
        ExpectEveryGlyph(sample.Sample, sample.Tag, std::string(sample.Field) + " sample");
    }
}

// Checks the real table, so a new translation with a letter the fonts lack fails here, with the
// entry's Id and language in the message.
TEST(FontTest, EveryShippedTextHasAGlyphInItsLanguageChain) {
    const auto file = Resources::Find("Balance/Localization", {".json"});
    ASSERT_TRUE(file.has_value()) << "the game's localization table is missing";
    const auto text = ReadFile(*file);
    ASSERT_TRUE(text.has_value());
    const auto table = nlohmann::json::parse(*text);
    ASSERT_TRUE(table.is_array());
    ASSERT_FALSE(table.empty());
    for (const auto& entry : table) {
        for (const LanguageSample& language : Samples) {
            // An entry may lack a language or hold something other than a string there; such a
            // field is skipped, not reported.
            if (auto value = entry.find(language.Field); value != entry.end() && value->is_string()) {
                ExpectEveryGlyph(value->get<std::string>(), language.Tag,
                                 entry.value("Id", std::string("?")) + "." + language.Field);
            }
        }
    }
}

// The same ideograph takes its Japanese shape in Japanese and its Chinese shape in Chinese.
TEST(FontTest, ChineseAndJapaneseTextUseTheirRegionalFaces) {
    struct Case {
        const char* Tag;
        char32_t CodePoint;
        const char* FamilyEnd;
    };
    const Case cases[] = {{"ja", U'直', " JP"},        {"ja", U'の', " JP"},
                          {"zh-Hans", U'直', " SC"},   {"zh-Hans", U'设', " SC"},
                          {"ru", U'Ж', "DejaVu Sans"}, {"tr", U'İ', "DejaVu Sans"},
                          {"en", U'A', "DejaVu Sans"}};
    FontLibrary& fonts = FontLibrary::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Tag) + " " + Hex(c.CodePoint));
        const int index = fonts.FaceFor(c.CodePoint, c.Tag);
        ASSERT_GE(index, 0);
        // The index from FaceFor counts within the chain of the same tag, so both calls must be
        // given the same language. The ASSERT above keeps a negative index from being cast to a
        // huge one.
        const std::string& family = fonts.Chain(c.Tag)[static_cast<std::size_t>(index)].Family;
        // Only the end of the family name is compared, because the regional faces differ there: JP
        // for Japanese, SC for simplified Chinese.
        EXPECT_TRUE(family.ends_with(c.FamilyEnd)) << family;
    }
    // System locale spellings, with underscore or region, must come down to the tags that the
    // sample table uses.
    EXPECT_EQ("zh-Hans", FontLibrary::NormalizeLanguage("zh_CN"));
    EXPECT_EQ("ja", FontLibrary::NormalizeLanguage("ja-JP"));
}

// Scanning the CJK collection costs start-up milliseconds, so only a text that needs it pays; an
// ideograph in a Latin-language text then draws exactly as if the faces had been there all along.
TEST(FontTest, RegionalFacesAreFoundOnlyWhenATextNeedsThem) {
    TextLayoutSettings settings;
    settings.Language = "en";
    // A library of its own, not the shared Instance(), since other tests may already have made
    // that one discover the regional faces.
    FontLibrary lazy;
    lazy.Rasterize("Play", settings);
    EXPECT_FALSE(lazy.RegionalFacesDiscovered());
    const RasterizedText mixed = lazy.Rasterize("Play 直 now", settings);
    EXPECT_TRUE(lazy.RegionalFacesDiscovered());

    FontLibrary eager;
    // Asking for the whole chain brings in the regional faces before anything is drawn, so this
    // library starts from the state that the lazy one only reached midway.
    ASSERT_EQ(3u, eager.Chain("en").size());  // Latin, then the Chinese and Japanese faces
    const RasterizedText expected = eager.Rasterize("Play 直 now", settings);
    EXPECT_EQ(expected.Width, mixed.Width);
    EXPECT_EQ(expected.Height, mixed.Height);
    // Compares every pixel byte. Plain equality inside EXPECT_TRUE keeps a failure from printing
    // the whole image.
    EXPECT_TRUE(expected.Rgba == mixed.Rgba);

    FontLibrary japanese;
    japanese.Rasterize("Play", TextLayoutSettings{.Language = "ja"});
    EXPECT_TRUE(japanese.RegionalFacesDiscovered());  // its own face goes first
}

TEST(FontTest, WrappingBreaksAtWordsAndBetweenIdeographs) {
    FontLibrary& fonts = FontLibrary::Instance();
    TextLayoutSettings settings;
    settings.PixelSize = 24;
    settings.Language = "en";
    const RasterizedText single = fonts.Rasterize("one two three four five", settings);
    EXPECT_EQ(1, single.LineCount);
    // Half of the measured single-line width forces at least one break whatever the font's exact
    // advances are, so the test holds no font-specific number.
    settings.WrapWidth = static_cast<float>(single.Width) / 2.0f;
    const RasterizedText wrapped = fonts.Rasterize("one two three four five", settings);
    EXPECT_GE(wrapped.LineCount, 2);
    EXPECT_LE(static_cast<float>(wrapped.Width), settings.WrapWidth);

    settings.Language = "zh-Hans";
    // That is 84 pixels: three ideographs of 24 take 72, and a fourth would need 96. The nine
    // ideographs below therefore fill three lines, although the text has no space to break at.
    settings.WrapWidth = 24.0f * 3.5f;  // three ideographs to a line
    const RasterizedText chinese = fonts.Rasterize("拼图完成下一关设置", settings);
    EXPECT_EQ(3, chinese.LineCount);
    // Four bytes per pixel with no padding between rows.
    EXPECT_EQ(static_cast<std::size_t>(chinese.Width * chinese.Height * 4), chinese.Rgba.size());
}

TEST(FontTest, MalformedTextDrawsAMarkInsteadOfFailing) {
    TextLayoutSettings settings;
    settings.PixelSize = 20;
    // The bytes ff and fe never occur in UTF-8, and e3 81 is a three-byte sequence cut short by
    // the end of the text.
    const RasterizedText text =
        FontLibrary::Instance().Rasterize(std::string("ok \xff\xfe end\xe3\x81"), settings);
    EXPECT_EQ(1, text.LineCount);
    EXPECT_GT(text.Width, 0);
    // c3 opens a two-byte sequence but b cannot continue it, so one U+FFFD stands for the broken
    // byte and b is kept. The literal is split because b would otherwise be read as another hex
    // digit of the escape.
    EXPECT_EQ(U"a\uFFFDb", FontLibrary::DecodeUtf8("a\xc3"
                                                   "b"));
}

// RasterizeCount rises only when Rasterize really redraws, so the test changes one thing at a time
// and follows the count from 1 to 4.
TEST(FontTest, TextDrawsAgainOnlyWhenWhatItShowsChanges) {
    UiTree tree;
    RectTransform& rect =
        tree.Add("Label", tree.Root(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 100}});
    auto& text = rect.Object().AddComponent<Text>();
    text.SetText("Next level");
    text.Rasterize();
    EXPECT_EQ(1, text.RasterizeCount());
    ASSERT_NE(nullptr, text.GetTexture());
    const int width = text.GetTexture()->Width();

    // Neither a new colour nor setting the same string again may cost a redraw.
    text.SetColor({1, 0, 0, 1});
    text.SetText("Next level");
    text.Rasterize();
    text.Rasterize();
    EXPECT_EQ(1, text.RasterizeCount());

    text.SetFontSize(64);
    text.Rasterize();
    EXPECT_EQ(2, text.RasterizeCount());
    EXPECT_GT(text.GetTexture()->Width(), width);

    text.SetText("Niveau suivant");
    text.Rasterize();
    EXPECT_EQ(3, text.RasterizeCount());
    // Drawn at the canvas's scale: a smaller window gives a smaller texture, same canvas size.
    const Vector2 size = text.RenderedSize();
    // Half the canvas's 1920 x 1080 design size, so the glyphs are rasterized at half the pixels.
    tree.Canvas->SetScreenSize(960, 540);
    text.Rasterize();
    EXPECT_EQ(4, text.RasterizeCount());
    // The size in canvas units should stay put, but glyphs rounded to whole pixels at another
    // scale shift it slightly, hence the ten percent.
    EXPECT_NEAR(size.x, text.RenderedSize().x, size.x * 0.1f);

    // An empty text gives up its texture, so callers must expect a null GetTexture().
    text.SetText("");
    text.Rasterize();
    EXPECT_EQ(nullptr, text.GetTexture());
}

// The rectangle starts 2000 wide so that the words fit on one line. At font size 40 a height
// between 40 and 80 means a single line, which the wrapped height is then measured against.
TEST(FontTest, TextReportsThePreferredSizeOfItsWords) {
    UiTree tree;
    RectTransform& rect =
        tree.Add("Label", tree.Root(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {2000, 100}});
    auto& text = rect.Object().AddComponent<Text>();
    text.SetFontSize(40);
    text.SetText("Settings and gallery");
    const Vector2 wide = text.PreferredSize();
    EXPECT_GT(wide.x, 200.0f);
    EXPECT_GT(wide.y, 40.0f);
    EXPECT_LT(wide.y, 80.0f);
    rect.SetSizeWithCurrentAnchors(RectAxis::Horizontal, wide.x / 2.0f);
    EXPECT_GT(text.PreferredSize().y, wide.y * 1.5f);  // wrapped onto more lines
}

}  // namespace tessera::engine::test

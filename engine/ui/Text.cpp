/*
 * Turns a string into a texture and places it as a quad inside the object's rectangle. The setters
 * store values and, where the needed size may change, mark the parent layout; drawing waits until
 * CurrentMesh calls Rasterize, which compares the present settings with those of the last drawing.
 * Measuring and drawing use screen pixels, and sizes are divided by the canvas scale to return to
 * canvas units.
 */
#include "engine/ui/Text.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Shader.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace tessera::engine {

namespace {

const int MainTexId = Shader::PropertyToId("_MainTex");

// Decides whether the texture can be kept. A new field of TextLayoutSettings has to be compared
// here too, or changing it would leave the old texture showing.
bool SameSettings(const TextLayoutSettings& a, const TextLayoutSettings& b) {
    return a.PixelSize == b.PixelSize && a.WrapWidth == b.WrapWidth &&
           a.HorizontalAlignment == b.HorizontalAlignment && a.LineSpacing == b.LineSpacing &&
           a.Language == b.Language;
}

}  // namespace

void Text::DeclareFields(FieldList<Text>& fields) {
    fields.Include<Graphic>()
        .Add("Text", &Text::_text)
        .Add("FontSize", &Text::_fontSize)
        .Add("Alignment", &Text::_alignment)
        .Add("Wrap", &Text::_wrap)
        .Add("LineSpacing", &Text::_lineSpacing);
}

Text::Text() = default;
Text::~Text() = default;

void Text::Created() {
    Graphic::Created();
    MarkLayout();
}

void Text::SetText(std::string text) {
    if (text != _text) {
        _text = std::move(text);
        MarkLayout();
    }
}

void Text::SetFontSize(int size) {
    if (size != _fontSize) {
        _fontSize = size;
        MarkLayout();
    }
}

void Text::SetAlignment(TextAnchor alignment) {
    // No layout mark: alignment moves the text within its rectangle but not the size it needs. The
    // next draw picks the change up.
    _alignment = alignment;
}

void Text::SetWrap(bool wrap) {
    if (wrap != _wrap) {
        _wrap = wrap;
        MarkLayout();
    }
}

void Text::SetLineSpacing(float spacing) {
    if (spacing != _lineSpacing) {
        _lineSpacing = spacing;
        MarkLayout();
    }
}

void Text::SetLanguage(std::string language) {
    if (language != _language) {
        _language = std::move(language);
        MarkLayout();
    }
}

void Text::MarkLayout() {
    // A text's needed size feeds the layout group it sits in.
    if (RectTransform* rect = RectTransform::Of(Object())) {
        LayoutRebuilder::MarkParentLayout(*rect);
    }
}

void Text::RectTransformChanged() {
    // A new width changes the wrapping, which is picked up when the text is next drawn.
}

float Text::CanvasScale() const {
    const Canvas* canvas = Object().GetComponentInParent<Canvas>(true);
    return canvas != nullptr ? canvas->ScaleFactor() : 1.0f;
}

TextLayoutSettings Text::Settings(bool wrapped) const {
    const float scale = CanvasScale();
    TextLayoutSettings settings;
    // Font size 32 at scale 1.5 gives 48 pixels; a tiny scale that would round to 0 still gives 1.
    settings.PixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(_fontSize) * scale)));
    const RectTransform* rect = RectTransform::Of(Object());
    // Rounded down to whole pixels: width 200.5 at scale 1.5 is 300.75, so 300. Without wrapping
    // or without a rectangle it is 0.
    settings.WrapWidth =
        wrapped && rect != nullptr ? std::max(1.0f, std::floor(rect->Width() * scale)) : 0.0f;
    settings.HorizontalAlignment = AnchorFraction(_alignment).x;
    settings.LineSpacing = _lineSpacing;
    settings.Language = _language;
    return settings;
}

Vector2 Text::PreferredSize() {
    const float scale = CanvasScale();
    FontLibrary& fonts = FontLibrary::Instance();
    // As wide as the longest line unwrapped; as tall as it is wrapped at the current width.
    const auto single = fonts.Measure(_text, Settings(false));
    const auto wrapped = _wrap ? fonts.Measure(_text, Settings(true)) : single;
    // A measured 480 by 96 pixels at scale 1.5 is reported as 320 by 64.
    return Vector2(static_cast<float>(single.first), static_cast<float>(wrapped.second)) / scale;
}

std::optional<float> Text::PreferredLayoutSize(RectAxis axis) {
    return PreferredSize()[static_cast<int>(axis)];
}

void Text::Rasterize() {
    FontLibrary& fonts = FontLibrary::Instance();
    const TextLayoutSettings settings = Settings(_wrap);
    // The language version is compared as well: a text with an empty language follows the
    // library's current one, and its settings look the same after that language has switched.
    if (_rendered && _renderedText == _text && SameSettings(settings, _renderedSettings) &&
        _renderedLanguageVersion == fonts.LanguageVersion()) {
        return;
    }
    // Recorded before the result is known, so a text that yields no pixels is remembered too and
    // not tried again on each draw.
    _rendered = true;
    _renderedText = _text;
    _renderedSettings = settings;
    _renderedLanguageVersion = fonts.LanguageVersion();
    _renderedScale = CanvasScale();
    ++_rasterizeCount;
    RasterizedText raster = fonts.Rasterize(_text, settings);
    if (raster.Rgba.empty()) {
        _texture.reset();
        return;
    }
    if (_texture) {
        // The same Texture object is refilled, so a pointer to it already set in a material stays
        // valid.
        _texture->SetPixels(raster.Width, raster.Height, std::move(raster.Rgba));
    } else {
        _texture = std::make_unique<Texture>(raster.Width, raster.Height, std::move(raster.Rgba));
        _texture->Name = "Text";
    }
}

Vector2 Text::RenderedSize() const {
    if (!_texture) {
        return Vector2(0.0f);
    }
    return Vector2(static_cast<float>(_texture->Width()), static_cast<float>(_texture->Height())) /
           _renderedScale;
}

Mesh* Text::CurrentMesh(Matrix4x4& world) {
    Rasterize();
    if (!_texture) {
        return nullptr;
    }
    const engine::Rect& rect = Rect().GetRect();
    const Vector2 size = RenderedSize();
    const Vector2 fraction = AnchorFraction(_alignment);
    // In a rectangle 200 wide, a text 100 wide with UpperCenter starts at half the free 100, so 50
    // from the left. The y axis points up while the fraction counts from the top, hence the
    // subtraction from YMax.
    Vector2 corner{rect.X + (rect.Width - size.x) * fraction.x,
                   rect.YMax() - size.y - (rect.Height - size.y) * fraction.y};
    // Whole screen pixels keep the glyphs sharp.
    corner = glm::round(corner * _renderedScale) / _renderedScale;
    // The scale reaches the quad first and the move second, so the corner is not multiplied by the
    // size.
    world = glm::scale(glm::translate(GetTransform().LocalToWorldMatrix(), Vector3(corner, 0.0f)),
                       Vector3(size, 1.0f));
    return &UnitQuad();
}

void Text::PrepareMaterial(Material& material) {
    const MaterialTextureSlot* slot = material.FindTextureSlot(MainTexId);
    if ((slot != nullptr ? slot->Value : nullptr) != _texture.get()) {
        material.SetTexture(MainTexId, _texture.get());
    }
}

}  // namespace tessera::engine

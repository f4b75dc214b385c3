#pragma once
// A text drawn in its rectangle: size, alignment, colour, wrapping at the rectangle's width. It
// is drawn once into a texture (through the font chain of its language, so that every script
// gets real glyphs) and drawn again only when its text, size, wrapping width, alignment, line
// spacing or language changes; a colour change costs nothing. Rendered at the canvas's scale,
// so it stays sharp on any window.
#include <memory>
#include <string>

#include "engine/render/Texture.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutSource.h"
#include "engine/ui/IRectTransformListener.h"
#include "engine/ui/TextAnchor.h"

namespace tessera::engine {

class Text : public Graphic, public ILayoutSource, public IRectTransformListener {
public:
    Text();
    ~Text() override;

    const std::string& GetText() const { return _text; }
    void SetText(std::string text);
    // In canvas units (design pixels).
    int FontSize() const { return _fontSize; }
    void SetFontSize(int size);
    TextAnchor Alignment() const { return _alignment; }
    void SetAlignment(TextAnchor alignment);
    // Breaks lines to the rectangle's width; otherwise one line per line of the text.
    bool Wrap() const { return _wrap; }
    void SetWrap(bool wrap);
    float LineSpacing() const { return _lineSpacing; }
    void SetLineSpacing(float spacing);
    // Empty: the font library's current language.
    const std::string& Language() const { return _language; }
    void SetLanguage(std::string language);

    // The size the text needs, in canvas units, wrapped at the current width when wrapping.
    Vector2 PreferredSize();
    std::optional<float> PreferredLayoutSize(RectAxis axis) override;

    // Draws the texture now if anything changed (drawing does it by itself).
    void Rasterize();
    // How often the text was drawn into its texture.
    int RasterizeCount() const { return _rasterizeCount; }
    // Null while the text is empty.
    Texture* GetTexture() const { return _texture.get(); }
    // The texture's size in canvas units.
    Vector2 RenderedSize() const;

    static void DeclareFields(FieldList<Text>& fields);

protected:
    Mesh* CurrentMesh(Matrix4x4& world) override;
    void PrepareMaterial(Material& material) override;
    void RectTransformChanged() override;
    void Created() override;

private:
    TextLayoutSettings Settings(bool wrapped) const;
    float CanvasScale() const;
    void MarkLayout();

    std::string _text;
    int _fontSize = 32;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    bool _wrap = true;
    float _lineSpacing = 1.0f;
    std::string _language;

    // What the texture shows.
    std::string _renderedText;
    TextLayoutSettings _renderedSettings;
    std::uint64_t _renderedLanguageVersion = 0;
    bool _rendered = false;
    float _renderedScale = 1.0f;
    std::unique_ptr<Texture> _texture;
    int _rasterizeCount = 0;
};

}  // namespace tessera::engine

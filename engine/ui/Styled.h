#pragma once
// Gives its object a style of the interface's style sheet: the image's or text's colour, an
// image's corner radius and edge softness, a text's size, a button's state tints and press
// scale. Applied when the object is created, over whatever the other components' own fields say,
// so a template names the style and leaves the values to the sheet.
#include <optional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/FieldListFwd.h"
#include "engine/scene/ResourceHandle.h"
#include "engine/ui/StyleSheet.h"

namespace tessera::engine {

class Styled : public Component {
public:
    const std::string& StyleName() const { return _style; }
    // Applies the named style of the current sheet now (a KeyNotFoundError when there is none).
    void SetStyle(std::string name);

    static void DeclareFields(FieldList<Styled>& fields);

protected:
    void Created() override;

private:
    void Apply(const Style& style);
    const StyleSheet& Sheet();

    std::string _style;
    // Empty: the shared sheet at StyleSheet::DefaultPath.
    std::optional<ResourceHandle<StyleSheet>> _sheet;
};

}  // namespace tessera::engine

#pragma once
// Put on a text element of a template whose authored text is a text key: when the element is
// made, the key is replaced by its text in the current language. It runs once; a key the table
// lacks is logged and the element keeps showing the key.
#include "engine/scene/Component.h"
#include "engine/scene/FieldListFwd.h"

namespace tessera::engine {
class Text;
}

namespace tessera::core {

class LocalizeText : public engine::Component {
public:
    static void DeclareFields(engine::FieldList<LocalizeText>&) {}

protected:
    void Created() override;

private:
    engine::Text* _text = nullptr;
};

}  // namespace tessera::core

#pragma once
// The banner that tells the player this run's progress goes when the game closes, because the
// preference file can't be used. It stays up for the whole run, over the screens, without taking
// any touch: the problem lasts as long as the run does. The headline is a localized text of the
// template; the detail line names the file and the cause, as the log does.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/FieldListFwd.h"

namespace tessera::engine {
class Text;
}

namespace tessera::menus {

class ProgressNotSavedNotice : public engine::Component {
public:
    static void DeclareFields(engine::FieldList<ProgressNotSavedNotice>& fields);

    // Shows the banner over whatever was made before it, with `detail` on its second line.
    void Show(const std::string& detail);
    bool IsShown() const;
    const engine::Text* Detail() const { return _detail; }

protected:
    void Created() override;

private:
    engine::Text* _detail = nullptr;  // set on the template
};

}  // namespace tessera::menus

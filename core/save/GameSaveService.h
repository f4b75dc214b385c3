#pragma once
// The framework's saved-game store: the chosen language, an integer preference stored at once.
#include "core/localization/Language.h"

namespace tessera::core {

class GameSaveService {
public:
    virtual ~GameSaveService() = default;

    // The stored number as is; Undefine (0) when nothing was chosen yet.
    core::Language Language() const;
    void SetLanguage(core::Language value);
};

}  // namespace tessera::core

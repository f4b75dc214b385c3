#pragma once
// The notice that asks for an internet connection. The picture fetcher shows it after every
// failed download; it stays up for _showDuration seconds of game time and hides itself, and a new
// failure while it is up restarts its time. Its object holds the look (the icon and the text);
// this behaviour only switches that object on and off. Hidden from the moment it is created.
#include <memory>

#include "content/INeedInternetConnectionNotifyer.h"
#include "engine/runtime/CancellationToken.h"
#include "engine/runtime/Task.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldListFwd.h"

namespace tessera::menus {

class NeedInternetConnectionNotifyer : public engine::Component,
                                       public content::INeedInternetConnectionNotifyer {
public:
    static void DeclareFields(engine::FieldList<NeedInternetConnectionNotifyer>& fields);

    // Callers do not wait for it.
    void Show() override;

    float ShowDuration() const { return _showDuration; }
    void SetShowDuration(float seconds) { _showDuration = seconds; }
    bool IsShown() const;

protected:
    void Created() override;

private:
    engine::Task<> Display(engine::CancellationToken token);

    float _showDuration = 3.0f;  // set on the template
    std::unique_ptr<engine::CancellationTokenSource> _tokenSource;
};

}  // namespace tessera::menus

/*
 * Keeps a list of live devices, which the base constructor joins and the destructor leaves, so a
 * stored serial can be turned back into a device or null.
 */
#include "engine/render/IRenderDevice.h"

#include <algorithm>
#include <vector>

#include "engine/render/PendingTexture.h"
#include "engine/runtime/Errors.h"

namespace tessera::engine {

namespace {
// Devices live on the main thread only; there are one or two at a time.
std::vector<IRenderDevice*>& LiveDevices() {
    // Built on first use, so it exists before the first device registers.
    static std::vector<IRenderDevice*> devices;
    return devices;
}
// Counts up and starts at 1, so 0 is not given out at the start.
std::uint64_t g_nextSerial = 1;
}  // namespace

IRenderDevice::IRenderDevice() : _serial(g_nextSerial++) {
    LiveDevices().push_back(this);
}

IRenderDevice::~IRenderDevice() {
    std::erase(LiveDevices(), this);
}

std::shared_ptr<PendingTexture> IRenderDevice::CreateTextureInBackground(const TextureDesc&,
                                                                         std::vector<std::uint8_t>) {
    throw Error("This render device can't make textures in the background");
}

IRenderDevice* IRenderDevice::FromSerial(std::uint64_t serial) {
    for (IRenderDevice* device : LiveDevices()) {
        if (device->_serial == serial) {
            return device;
        }
    }
    return nullptr;
}

}  // namespace tessera::engine

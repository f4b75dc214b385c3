#pragma once
// The remote configuration the advertising service reads: a JSON object whose "AdType" and
// "SecondaryAdType" name the ad kinds it alternates between. Checked before it goes to the bucket,
// because a value the game can't parse silently turns into the fallback kind there.
#include <array>
#include <string_view>

namespace tessera::tools {

class RemoteConfigDocument {
public:
    // The document's object key in the bucket.
    static constexpr std::string_view Key = "config/remote-config.json";

    // The ad kind names the game converts a value from, in the order of their values.
    static constexpr std::array<std::string_view, 9> AdTypeNames = {
        "Reward4",       "Reward6", "Reward8", "Interstitial2", "Interstitial3",
        "Interstitial4", "Reward2", "Reward1", "Interstitial1"};

    // Throws tessera::engine::Error naming the fault: not JSON, not an object, a key missing, or a
    // value that is not one of AdTypeNames. Other members are left to whoever reads them.
    static void Validate(std::string_view text);
};

}  // namespace tessera::tools

#pragma once
// A remote configuration platform whose fetch the test ends: with values, or as a failure.
#include <map>
#include <optional>
#include <string>

#include "engine/runtime/TaskCompletionSource.h"
#include "platform/remoteconfig/IRemoteConfigPlatform.h"

namespace tessera::services::testing {

class FakeRemoteConfig final : public platform::IRemoteConfigPlatform {
public:
    void SetDefaults(std::map<std::string, std::string> defaults) override { Defaults = std::move(defaults); }
    void SetDeveloperMode(bool enabled) override { DeveloperMode = enabled; }
    engine::Task<bool> FetchAsync(std::chrono::seconds cacheExpiration) override {
        ++Fetches;
        LastExpiry = cacheExpiration;
        _fetch.emplace();
        return _fetch->GetTask();
    }
    bool Activate() override {
        ++Activations;
        if (!_fetched) {
            return false;
        }
        Active = std::move(*_fetched);
        _fetched.reset();
        return true;
    }
    std::optional<std::string> GetValue(const std::string& key) const override {
        if (auto it = Active.find(key); it != Active.end()) {
            return it->second;
        }
        if (auto it = Defaults.find(key); it != Defaults.end()) {
            return it->second;
        }
        return std::nullopt;
    }

    // The fetch under way ends with these values waiting for activation.
    void Deliver(std::map<std::string, std::string> values) {
        _fetched = std::move(values);
        _fetch->TrySetResult(true);
    }
    // The fetch under way fails (offline): nothing waits for activation.
    void Fail() { _fetch->TrySetResult(false); }

    std::map<std::string, std::string> Defaults;
    std::map<std::string, std::string> Active;
    bool DeveloperMode = false;
    int Fetches = 0;
    int Activations = 0;
    std::optional<std::chrono::seconds> LastExpiry;

private:
    std::optional<engine::TaskCompletionSource<bool>> _fetch;
    std::optional<std::map<std::string, std::string>> _fetched;
};

}  // namespace tessera::services::testing

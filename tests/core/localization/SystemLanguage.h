#pragma once
// Sets the device's language for one test the way the system reports it on Linux (LANGUAGE and
// LANG), and puts the old values back afterwards.
#include <cstdlib>
#include <optional>
#include <string>

namespace tessera::core::test {

class SystemLanguage {
public:
    // Nothing: the system reports no language at all.
    explicit SystemLanguage(const std::optional<std::string>& lang) {
        Save("LANGUAGE", _language);
        Save("LANG", _lang);
        Save("LC_ALL", _all);
        Save("LC_MESSAGES", _messages);
        unsetenv("LANGUAGE");
        unsetenv("LC_ALL");
        unsetenv("LC_MESSAGES");
        if (lang) {
            setenv("LANG", lang->c_str(), 1);
        } else {
            unsetenv("LANG");
        }
    }
    ~SystemLanguage() {
        Restore("LANGUAGE", _language);
        Restore("LANG", _lang);
        Restore("LC_ALL", _all);
        Restore("LC_MESSAGES", _messages);
    }
    SystemLanguage(const SystemLanguage&) = delete;
    SystemLanguage& operator=(const SystemLanguage&) = delete;

private:
    static void Save(const char* name, std::optional<std::string>& into) {
        if (const char* value = std::getenv(name)) {
            into = value;
        }
    }
    static void Restore(const char* name, const std::optional<std::string>& value) {
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }

    std::optional<std::string> _language, _lang, _all, _messages;
};

}  // namespace tessera::core::test

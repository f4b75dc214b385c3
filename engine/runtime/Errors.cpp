/*
 * Composes the text of the out-of-range error; parameter "index" with value "7" and no message
 * gives the default sentence, "(Parameter 'index')", then "Actual value was 7." on a new line.
 */
#include "engine/runtime/Errors.h"

namespace tessera::engine {

namespace {
std::string OutOfRangeMessage(const std::string& parameterName, const std::string& value,
                              const std::string& message) {
    std::string text = message.empty() ? "Specified argument was out of the range of valid values." : message;
    text += " (Parameter '" + parameterName + "')";
    text += "\nActual value was " + value + ".";
    return text;
}
}  // namespace

// The base is initialised first, so the message is built before parameterName is moved from.
ArgumentOutOfRangeError::ArgumentOutOfRangeError(std::string parameterName, const std::string& value,
                                                 const std::string& message)
    : Error(OutOfRangeMessage(parameterName, value, message)),
      _parameterName(std::move(parameterName)),
      _value(value) {}

}  // namespace tessera::engine

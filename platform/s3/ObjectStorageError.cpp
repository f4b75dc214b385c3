/*
 * Builds the exception for a failed storage request, either from the service's answer or from a
 * transfer that gave no usable one. FromResponse takes code and message from the XML body, with a
 * header as fallback for the code; FromTransport takes the caller's code and sets the status to 0.
 * Both let Describe compose the text. The body is searched as plain text and missing parts come
 * back empty, so a damaged answer still yields an error with its status.
 */
#include "platform/s3/ObjectStorageError.h"

#include <cstdint>

namespace tessera::platform {

namespace {

// Text of the first <tag>...</tag> directly inside <Error>, with XML's predefined entities and
// numeric references decoded. The service's error documents are flat, so no full parser is needed.
std::string ElementText(std::string_view body, std::string_view tag) {
    // Only the bare tag matches; one written with attributes is treated as absent.
    const std::string open = "<" + std::string(tag) + ">";
    const std::string close = "</" + std::string(tag) + ">";
    const std::size_t start = body.find(open);
    if (start == std::string_view::npos) {
        return {};
    }
    const std::size_t from = start + open.size();
    const std::size_t end = body.find(close, from);
    if (end == std::string_view::npos) {
        return {};
    }
    const std::string_view raw = body.substr(from, end - from);
    std::string text;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '&') {
            text += raw[i];
            continue;
        }
        const std::size_t semicolon = raw.find(';', i);
        // An '&' with no ';' within the next ten characters is kept as an ordinary character.
        if (semicolon == std::string_view::npos || semicolon - i > 10) {
            text += raw[i];
            continue;
        }
        // Decoding is a single pass: "&amp;lt;" becomes "&lt;" and is not decoded a second time to
        // "<".
        const std::string_view entity = raw.substr(i + 1, semicolon - i - 1);
        if (entity == "lt") {
            text += '<';
        } else if (entity == "gt") {
            text += '>';
        } else if (entity == "amp") {
            text += '&';
        } else if (entity == "quot") {
            text += '"';
        } else if (entity == "apos") {
            text += '\'';
        } else if (entity.size() > 1 && entity[0] == '#') {
            // For "&#x2F;" the entity is "#x2F", the digits are "2F" and the code is 47, a '/';
            // the decimal form is "&#47;".
            const bool hex = entity[1] == 'x' || entity[1] == 'X';
            const std::string digits(entity.substr(hex ? 2 : 1));
            unsigned long code = 0;
            try {
                code = std::stoul(digits, nullptr, hex ? 16 : 10);
            } catch (const std::exception&) {
                // stoul throws when there are no digits or the number is too large; the reference
                // is then kept as written.
                text += raw.substr(i, semicolon - i + 1);
                i = semicolon;
                continue;
            }
            // Printable ASCII only: error texts go into log lines.
            text += (code >= 0x20 && code < 0x7f) ? static_cast<char>(code) : '?';
        } else {
            text += raw.substr(i, semicolon - i + 1);
        }
        // The loop's own increment then steps past the semicolon.
        i = semicolon;
    }
    return text;
}

// Status 0 is left out of the text. An answer gives "Object storage GET b/k failed: HTTP 404
// NoSuchKey: ..." and a transfer without one "Object storage GET b/k failed: RequestTimeout: ...".
std::string Describe(std::string_view operation, int httpStatus, const std::string& code,
                     const std::string& message) {
    std::string text = "Object storage " + std::string(operation) + " failed: ";
    if (httpStatus != 0) {
        text += "HTTP " + std::to_string(httpStatus);
    }
    if (!code.empty()) {
        text += (httpStatus != 0 ? " " : "") + code;
    }
    if (!message.empty()) {
        text += ": " + message;
    }
    return text;
}

}  // namespace

ObjectStorageError::ObjectStorageError(int httpStatus, std::string errorCode, const std::string& message)
    : Error(message), _httpStatus(httpStatus), _errorCode(std::move(errorCode)) {}

ServiceErrorDetails ObjectStorageError::ParseErrorXml(std::string_view body) {
    const std::size_t errorStart = body.find("<Error>");
    if (errorStart == std::string_view::npos) {
        return {};
    }
    // Starting at <Error> keeps a <Code> that stands earlier in the body from being picked up.
    const std::string_view error = body.substr(errorStart);
    return {ElementText(error, "Code"), ElementText(error, "Message")};
}

ObjectStorageError ObjectStorageError::FromResponse(std::string_view operation, int httpStatus,
                                                    std::string_view body, std::string_view headerCode) {
    ServiceErrorDetails details = ParseErrorXml(body);
    if (details.Code.empty()) {
        details.Code = std::string(headerCode);
    }
    return ObjectStorageError(httpStatus, details.Code,
                              Describe(operation, httpStatus, details.Code, details.Message));
}

ObjectStorageError ObjectStorageError::FromTransport(std::string_view operation, std::string errorCode,
                                                     std::string_view detail) {
    // Composed before errorCode is moved away; within one call the order in which arguments are
    // evaluated is not fixed, and the text could lose its code.
    const std::string message = Describe(operation, 0, errorCode, std::string(detail));
    return ObjectStorageError(0, std::move(errorCode), message);
}

}  // namespace tessera::platform

#pragma once
// A failed object storage request: the HTTP status (0 when no answer came) and the service's error
// code ("NoSuchKey", "AccessDenied", "SignatureDoesNotMatch", ...), or one of ours for requests
// that got no usable answer ("ConnectionFailed", "RequestTimeout", "ConnectionLost").
#include <string>
#include <string_view>

#include "engine/runtime/Errors.h"

namespace tessera::platform {

// The code and message of the service's XML error body, empty when the body has none.
struct ServiceErrorDetails {
    std::string Code;
    std::string Message;
};

class ObjectStorageError : public engine::Error {
public:
    ObjectStorageError(int httpStatus, std::string errorCode, const std::string& message);

    int HttpStatus() const { return _httpStatus; }
    const std::string& ErrorCode() const { return _errorCode; }

    // The error of an answer outside 2xx. headerCode is the service's x-amz-error-code header, used
    // when the body carries no code (answers to requests without a body).
    static ObjectStorageError FromResponse(std::string_view operation, int httpStatus, std::string_view body,
                                           std::string_view headerCode);
    static ObjectStorageError FromTransport(std::string_view operation, std::string errorCode,
                                            std::string_view detail);

    static ServiceErrorDetails ParseErrorXml(std::string_view body);

private:
    int _httpStatus;
    std::string _errorCode;
};

}  // namespace tessera::platform

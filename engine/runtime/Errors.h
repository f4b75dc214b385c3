#pragma once
// The project's failure kinds. Each carries the message the game shows or logs; callers catch by
// kind (a cancellation is passed on quietly, the rest are logged once by whoever ends the chain).
#include <stdexcept>
#include <string>

namespace tessera::engine {

class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A value outside the range its parameter accepts.
class ArgumentOutOfRangeError : public Error {
public:
    ArgumentOutOfRangeError(std::string parameterName, const std::string& value,
                            const std::string& message = {});
    const std::string& ParameterName() const { return _parameterName; }
    const std::string& Value() const { return _value; }

private:
    std::string _parameterName;
    std::string _value;
};

// A required argument or resource that is not there (a template path that names nothing).
class MissingArgumentError : public Error {
public:
    using Error::Error;
};

class KeyNotFoundError : public Error {
public:
    using Error::Error;
};

class DuplicateKeyError : public Error {
public:
    using Error::Error;
};

class InvalidConversionError : public Error {
public:
    using Error::Error;
};

// An object or component that should exist in a tree but does not.
class MissingObjectError : public Error {
public:
    using Error::Error;
};

class NotImplementedError : public Error {
public:
    explicit NotImplementedError(const std::string& what = "The method or operation is not implemented.")
        : Error(what) {}
};

class AssetNotFoundError : public Error {
public:
    using Error::Error;
};

// Ends an operation whose cancellation token was cancelled. Callers pass it on without logging.
class OperationCanceledError : public Error {
public:
    OperationCanceledError() : Error("The operation was canceled.") {}
};

}  // namespace tessera::engine

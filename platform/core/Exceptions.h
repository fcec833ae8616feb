#pragma once
// The exception types the game throws and catches by kind. Messages are the game's own texts;
// `what()` returns them unchanged so tests can assert on them.

#include <stdexcept>
#include <string>

namespace hm::core {

class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
};

class InvalidOperationException : public Exception {
public:
    using Exception::Exception;
};

class ArgumentException : public Exception {
public:
    using Exception::Exception;
};

class ArgumentNullException : public ArgumentException {
public:
    using ArgumentException::ArgumentException;
};

class ArgumentOutOfRangeException : public ArgumentException {
public:
    using ArgumentException::ArgumentException;
};

class KeyNotFoundException : public Exception {
public:
    using Exception::Exception;
};

class FormatException : public Exception {
public:
    using Exception::Exception;
};

// A failed arithmetic operation (a number that cannot be brought to form, a result out of range).
class ArithmeticException : public Exception {
public:
    using Exception::Exception;
};

class OverflowException : public ArithmeticException {
public:
    using ArithmeticException::ArithmeticException;
};

class NotSupportedException : public Exception {
public:
    using Exception::Exception;
};

class NotImplementedException : public Exception {
public:
    using Exception::Exception;
};

class TimeoutException : public Exception {
public:
    using Exception::Exception;
};

// A task or operation ended through its lifetime or a cancel request.
class OperationCanceledException : public Exception {
public:
    OperationCanceledException() : Exception("The operation was canceled.") {}
    using Exception::Exception;
};

}  // namespace hm::core

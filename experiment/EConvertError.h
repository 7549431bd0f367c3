#pragma once

#include <stdexcept>
#include <string>
#include <utility>

// Raised when a text does not convert to a number. Message() holds the whole message as
// Windows-1252 bytes, ready for the window to show; it may hold NUL bytes, where what(), a C
// string for std::exception, ends.
class EConvertError : public std::runtime_error {
public:
    explicit EConvertError(std::string message)
        : std::runtime_error(message), m_message(std::move(message))
    {}

    const std::string& Message() const noexcept { return m_message; }

private:
    std::string m_message;
};

#pragma once

#include <exception>
#include <string>
#include <utility>

// Raised when a text does not convert to a number. Message() holds the whole message as
// Windows-1252 bytes, ready for the window to show; it may hold NUL bytes, where what(), a C
// string for std::exception, ends. Not a std::runtime_error: that one keeps a copy of the message
// in the old copy-on-write string, which a static Windows build would link in for it alone.
class EConvertError : public std::exception {
public:
    explicit EConvertError(std::string message) : m_message(std::move(message)) {}

    const char* what() const noexcept override { return m_message.c_str(); }
    const std::string& Message() const noexcept { return m_message; }

private:
    std::string m_message;
};

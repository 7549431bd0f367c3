#pragma once

#include <exception>

// A failure of the platform layer, with a message that is a string literal. Unlike
// std::runtime_error and std::logic_error it holds no string of its own: theirs is the old
// copy-on-write string of the library's first ABI, which a static Windows build would otherwise
// link in beside the current one for their sake alone.
class EPlatformError : public std::exception {
public:
    explicit EPlatformError(const char* message) noexcept : m_message(message) {}

    const char* what() const noexcept override { return m_message; }

private:
    const char* m_message;
};

#pragma once

#include <exception>
#include <string>
#include <utility>

// A failure of the platform layer. Unlike std::runtime_error and std::logic_error it keeps its
// message in a std::string of its own: theirs is the old copy-on-write string of the library's
// first ABI, which a static Windows build would otherwise link in beside the current one for
// their sake alone.
class EPlatformError : public std::exception {
public:
    explicit EPlatformError(std::string message) : m_message(std::move(message)) {}

    const char* what() const noexcept override { return m_message.c_str(); }

private:
    std::string m_message;
};

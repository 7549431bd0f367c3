#pragma once

#include <stdexcept>
#include <string>

// Raised when a text does not convert to a number. what() holds the message as Windows-1252
// bytes, ready for the window to show.
class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

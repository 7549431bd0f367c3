#pragma once

// A text as a JSON string, for the test tools that tell a script what they see: printable ASCII
// as it is, every other code unit (of UTF-16, or of Windows' wide characters) as \uXXXX.

#include <cstdio>
#include <string>

template <class WideText> std::string JsonString(const WideText& text)
{
    std::string out = "\"";
    for (const auto c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            out += escaped;
        }
    }
    return out + "\"";
}

#pragma once

#include <string>
#include <string_view>

// What Ctrl+C in a box with one OK button puts on the clipboard (Windows-1252), spelled out on
// its own so that the tests do not take the program's word for it: a line of 27 hyphens, the
// caption, hyphens, the text, hyphens, "OK" and three spaces, hyphens; every line ends with
// CR LF, the text's own lines (which the program's texts break with a lone CR) too.
inline std::string ExpectedBoxCopy(std::string_view caption, std::string_view text)
{
    const std::string rule = "---------------------------";
    std::string lines;
    for (const char c : text)
        lines += c == '\r' ? std::string("\r\n") : std::string(1, c);
    return rule + "\r\n" + std::string(caption) + "\r\n" + rule + "\r\n" + lines + "\r\n" + rule +
           "\r\nOK   \r\n" + rule + "\r\n";
}

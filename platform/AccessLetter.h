#pragma once

#include <string_view>

// The access letter of a caption: the character after its single ampersand ("&&" stands for an
// ampersand itself), or 0 when it has none. "&Los geht's!" gives 'L'.
char AccessLetter(std::string_view caption);

// Whether a typed character is that access letter, in either case (Windows-1252).
bool IsAccessLetter(char typed, char letter);

#pragma once

#include "Win32.h"

#include <string>
#include <string_view>

// Windows-1252 to the wide characters of the Windows API and back, through the program's own
// table, so the texts do not depend on the system's code page.
std::wstring WideFromCp1252(std::string_view text);
std::string Cp1252FromWide(std::wstring_view text);

// The whole text of a window: its caption, or what an edit holds.
std::wstring WindowText(HWND window);

#pragma once

#include "Win32.h"

#include <string>

// Puts the text on the clipboard as Unicode text, in place of what it held; `owner` is the
// window that opens the clipboard. Nothing happens when another program holds it open.
void PutTextOnClipboard(HWND owner, const std::wstring& text);

/*
 * Converts between Windows-1252 and wide strings by way of char16_t, and reads window texts.
 */
#include "WideText.h"

#include "Cp1252.h"
#include "Win32.h"

static_assert(sizeof(wchar_t) == sizeof(char16_t), "the Windows API speaks UTF-16");

std::wstring WideFromCp1252(std::string_view text)
{
    const std::u16string utf16 = Utf16FromCp1252(text);
    return std::wstring(utf16.begin(), utf16.end());
}

std::string Cp1252FromWide(std::wstring_view text)
{
    const std::u16string utf16(text.begin(), text.end());
    return Cp1252FromUtf16(utf16);
}

std::wstring WindowText(HWND window)
{
    // One more for the terminating null: two characters need a buffer of 3.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    const int copied = GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
    // The reported length can exceed the text, so the count copied decides; on failure the result
    // is empty.
    text.resize(copied > 0 ? static_cast<std::size_t>(copied) : 0);
    return text;
}

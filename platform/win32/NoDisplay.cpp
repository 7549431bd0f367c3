#include "NoDisplay.h"

#include "WideText.h"

#include <cstdlib>

namespace {

const char kProgramName[] = "Knobelwix";
const char kReason[] = "Keine Anzeige gefunden (kein Fenster l\xE4sst sich \xF6"
                       "ffnen).";

// A console takes wide characters; a file, a pipe or a terminal under Wine gets UTF-8.
void WriteToStandardError(const std::wstring& line)
{
    const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    if (!error || error == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    if (DWORD mode = 0; GetConsoleMode(error, &mode)) {
        WriteConsoleW(error, line.c_str(), static_cast<DWORD>(line.size()), &written, nullptr);
        return;
    }
    const int length = WideCharToMultiByte(CP_UTF8, 0, line.c_str(), static_cast<int>(line.size()),
                                           nullptr, 0, nullptr, nullptr);
    if (length <= 0)
        return;
    std::string bytes(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, line.c_str(), static_cast<int>(line.size()), bytes.data(),
                        length, nullptr, nullptr);
    WriteFile(error, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

} // namespace

std::string NoDisplayMessage()
{
    return std::string(kProgramName) + ": " + kReason;
}

void EndWithoutDisplay(const std::string& caption)
{
    WriteToStandardError(WideFromCp1252(NoDisplayMessage() + "\r\n"));
    // Without a display the box cannot be made either and the call returns at once; where
    // only the program's own window failed, the user still learns why nothing shows.
    MessageBoxW(nullptr, WideFromCp1252(kReason).c_str(), WideFromCp1252(caption).c_str(),
                MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
    std::exit(1);
}

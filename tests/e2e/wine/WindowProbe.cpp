// What the Windows side of a running program shows, read from another process the way any
// Windows tool reads it, for the end-to-end tests under Wine:
//   window_probe windows    every top-level window of the session as one JSON object a line:
//                           class, caption, styles, owner, visibility, minimised state, whether
//                           it is the foreground window, rectangles, system menu, children, and
//                           the active and focused window of its thread
//   window_probe clipboard  the clipboard's Unicode text as a JSON string, or null
//   window_probe screen     the screen's size, pixels per inch and button-face colour
//   window_probe run SHOW PROGRAM
//                           starts PROGRAM with the start-up show state SHOW (an SW_ number),
//                           as a shell's shortcut does, and ends with its exit code
//   window_probe syscommand WINDOW COMMAND
//                           posts the window (a handle as "windows" gives it) the system-menu
//                           command (an SC_ number), as a click on a caption bar's box does
//   window_probe point WINDOW HITCODE
//                           "x y": where on the screen the window's caption bar has the part
//                           of that hit-test code (an HT number), such as its minimise box
//   window_probe setclipboard HEX
//                           puts the text whose UTF-16 code units HEX spells (four hex digits
//                           each) on the clipboard, as a copy in another program does
//   window_probe textink TEXT
//                           which pixel columns the ink of TEXT takes (a string of 0 and 1),
//                           drawn on one line in the system's message font by DrawText with no
//                           clipping, and the advance of a space in that font: the text as
//                           Windows draws it whole, for comparing with what a box shows
// All but run end their output with the line "end", which says that it is whole.
// Texts come out as UTF-8 inside JSON strings, every character outside printable ASCII escaped,
// so a carriage return or a missing line feed shows.

#include "JsonString.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <windows.h>

namespace {

std::wstring TextOf(HWND window)
{
    wchar_t buffer[4096];
    const LRESULT length = SendMessageW(window, WM_GETTEXT, sizeof buffer / sizeof *buffer,
                                        reinterpret_cast<LPARAM>(buffer));
    return std::wstring(buffer, length > 0 ? static_cast<std::size_t>(length) : 0);
}

std::wstring ClassOf(HWND window)
{
    wchar_t buffer[256];
    const int length = GetClassNameW(window, buffer, 256);
    return std::wstring(buffer, length > 0 ? static_cast<std::size_t>(length) : 0);
}

std::string Rect(const RECT& r)
{
    char out[96];
    std::snprintf(out, sizeof out, "[%ld, %ld, %ld, %ld]", r.left, r.top, r.right, r.bottom);
    return out;
}

std::string Handle(HWND window)
{
    return std::to_string(reinterpret_cast<UINT_PTR>(window));
}

std::string Bool(bool value)
{
    return value ? "true" : "false";
}

BOOL CALLBACK PrintChild(HWND child, LPARAM context)
{
    auto& out = *reinterpret_cast<std::string*>(context);
    RECT rect;
    GetWindowRect(child, &rect);
    if (out.back() != '[')
        out += ", ";
    out += "{\"handle\": " + Handle(child) + ", \"class\": " + JsonString(ClassOf(child)) +
           ", \"text\": " + JsonString(TextOf(child)) +
           ", \"style\": " + std::to_string(GetWindowLongW(child, GWL_STYLE)) +
           ", \"parent\": " + Handle(GetParent(child)) + ", \"rect\": " + Rect(rect) +
           ", \"visible\": " + Bool(IsWindowVisible(child)) +
           ", \"enabled\": " + Bool(IsWindowEnabled(child));
    if (ClassOf(child) == L"Edit") {
        out += ", \"limit\": " + std::to_string(SendMessageW(child, EM_GETLIMITTEXT, 0, 0));
        const LRESULT selection = SendMessageW(child, EM_GETSEL, 0, 0);
        out += ", \"selection\": [" + std::to_string(LOWORD(selection)) + ", " +
               std::to_string(HIWORD(selection)) + "]";
    }
    out += "}";
    return TRUE;
}

std::string SystemMenu(HWND window)
{
    const HMENU menu = GetSystemMenu(window, FALSE);
    if (!menu)
        return "null";
    const auto has = [menu](UINT command) {
        return GetMenuState(menu, command, MF_BYCOMMAND) != static_cast<UINT>(-1);
    };
    return "{\"size\": " + Bool(has(SC_SIZE)) + ", \"maximize\": " + Bool(has(SC_MAXIMIZE)) +
           ", \"minimize\": " + Bool(has(SC_MINIMIZE)) + ", \"close\": " + Bool(has(SC_CLOSE)) +
           "}";
}

BOOL CALLBACK PrintTopLevel(HWND window, LPARAM)
{
    const std::wstring windowClass = ClassOf(window);
    if (windowClass == L"IME" || windowClass == L"MSCTFIME UI")
        return TRUE;
    RECT rect, client;
    GetWindowRect(window, &rect);
    GetClientRect(window, &client);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    DWORD process = 0;
    const DWORD thread = GetWindowThreadProcessId(window, &process);
    GUITHREADINFO gui{};
    gui.cbSize = sizeof gui;
    GetGUIThreadInfo(thread, &gui);
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    GetWindowPlacement(window, &placement);
    std::string children = "[";
    EnumChildWindows(window, PrintChild, reinterpret_cast<LPARAM>(&children));
    children += "]";
    std::printf(
        "{\"handle\": %s, \"class\": %s, \"text\": %s, \"style\": %ld, \"exStyle\": %ld, "
        "\"owner\": %s, \"process\": %lu, \"visible\": %s, \"enabled\": %s, "
        "\"iconic\": %s, \"foreground\": %s, \"showCmd\": %u, \"rect\": %s, "
        "\"client\": [%ld, %ld], \"clientOrigin\": [%ld, %ld], \"systemMenu\": %s, "
        "\"active\": %s, \"focus\": %s, \"children\": %s}\n",
        Handle(window).c_str(), JsonString(windowClass).c_str(), JsonString(TextOf(window)).c_str(),
        GetWindowLongW(window, GWL_STYLE), GetWindowLongW(window, GWL_EXSTYLE),
        Handle(GetWindow(window, GW_OWNER)).c_str(), process, Bool(IsWindowVisible(window)).c_str(),
        Bool(IsWindowEnabled(window)).c_str(), Bool(IsIconic(window)).c_str(),
        Bool(window == GetForegroundWindow()).c_str(), placement.showCmd, Rect(rect).c_str(),
        client.right, client.bottom, origin.x, origin.y, SystemMenu(window).c_str(),
        Handle(gui.hwndActive).c_str(), Handle(gui.hwndFocus).c_str(), children.c_str());
    return TRUE;
}

int PrintClipboard()
{
    std::string text = "null";
    if (OpenClipboard(nullptr)) {
        if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
            if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
                text = JsonString(std::wstring(chars));
                GlobalUnlock(data);
            }
        }
        CloseClipboard();
    }
    std::printf("%s\n", text.c_str());
    return 0;
}

int SetClipboard(const char* hex)
{
    std::wstring text;
    for (const char* digits = hex; digits[0] && digits[1] && digits[2] && digits[3]; digits += 4) {
        const char unit[5] = {digits[0], digits[1], digits[2], digits[3], 0};
        text += static_cast<wchar_t>(std::strtoul(unit, nullptr, 16));
    }
    if (!OpenClipboard(nullptr)) {
        std::fprintf(stderr, "cannot open the clipboard\n");
        return 1;
    }
    EmptyClipboard();
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    auto* target = static_cast<wchar_t*>(GlobalLock(memory));
    std::copy(text.c_str(), text.c_str() + text.size() + 1, target);
    GlobalUnlock(memory);
    const bool put = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    CloseClipboard();
    return put ? 0 : 1;
}

int PrintScreen()
{
    const HDC dc = GetDC(nullptr);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    std::printf("{\"width\": %d, \"height\": %d, \"pixelsPerInch\": %d, "
                "\"buttonFace\": [%d, %d, %d]}\n",
                GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                GetDeviceCaps(dc, LOGPIXELSY), GetRValue(face), GetGValue(face), GetBValue(face));
    ReleaseDC(nullptr, dc);
    return 0;
}

int Run(int show, const char* program)
{
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = static_cast<WORD>(show);
    PROCESS_INFORMATION process{};
    std::string commandLine = std::string("\"") + program + "\"";
    if (!CreateProcessA(program, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        std::fprintf(stderr, "cannot start %s (error %lu)\n", program, GetLastError());
        return 126;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(code);
}

// Sends the window a command of its system menu, as its caption bar's boxes do.
int SystemCommand(const char* window, const char* command)
{
    const auto handle = reinterpret_cast<HWND>(std::strtoul(window, nullptr, 10));
    if (!IsWindow(handle)) {
        std::fprintf(stderr, "no window %s\n", window);
        return 1;
    }
    PostMessageW(handle, WM_SYSCOMMAND, std::strtoul(command, nullptr, 0), 0);
    return 0;
}

// The centre of the part of the window's caption bar (or frame) where the window reports the
// hit-test code (an HT number, as WM_NCHITTEST gives it): where a click on its minimise box, for
// one, goes. Prints "x y" in screen coordinates.
int PointOf(const char* window, const char* hitCode)
{
    const auto handle = reinterpret_cast<HWND>(std::strtoul(window, nullptr, 10));
    const LRESULT wanted = std::strtol(hitCode, nullptr, 0);
    RECT rect;
    if (!GetWindowRect(handle, &rect)) {
        std::fprintf(stderr, "no window %s\n", window);
        return 1;
    }
    const int band = GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYFRAME) + 4;
    RECT found{LONG_MAX, LONG_MAX, LONG_MIN, LONG_MIN};
    // Every second pixel each way: the boxes are far wider, and each test is a message.
    for (LONG y = rect.top; y < std::min(rect.bottom, rect.top + band); y += 2)
        for (LONG x = rect.left; x < rect.right; x += 2) {
            DWORD_PTR code = 0;
            if (SendMessageTimeoutW(handle, WM_NCHITTEST, 0, MAKELPARAM(x, y), SMTO_ABORTIFHUNG,
                                    1000, &code) &&
                static_cast<LRESULT>(code) == wanted) {
                found = {std::min(found.left, x), std::min(found.top, y), std::max(found.right, x),
                         std::max(found.bottom, y)};
            }
        }
    if (found.left > found.right) {
        std::fprintf(stderr, "window %s has no part with the hit-test code %s\n", window, hitCode);
        return 1;
    }
    std::printf("%ld %ld\n", (found.left + found.right) / 2, (found.top + found.bottom) / 2);
    return 0;
}

int PrintTextInk(const char* text)
{
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    const HFONT font = CreateFontIndirectW(&metrics.lfMessageFont);
    std::wstring wide;
    for (const char* c = text; *c; ++c)
        wide += static_cast<wchar_t>(static_cast<unsigned char>(*c));
    const HDC screen = GetDC(nullptr);
    const HDC dc = CreateCompatibleDC(screen);
    TEXTMETRICW textMetrics{};
    const HGDIOBJ previousFont = SelectObject(dc, font);
    GetTextMetricsW(dc, &textMetrics);
    SIZE space{};
    GetTextExtentPoint32W(dc, L" ", 1, &space);
    // Room beyond the measure on both sides: the drawing may reach further than it.
    SIZE extent{};
    GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &extent);
    const int pad = 4 * textMetrics.tmHeight;
    const int width = extent.cx + 2 * pad, height = textMetrics.tmHeight;
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    const HGDIOBJ previousBitmap = SelectObject(dc, bitmap);
    PatBlt(dc, 0, 0, width, height, WHITENESS);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    RECT area{pad, 0, width, height};
    DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &area,
              DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
    std::string columns;
    for (int x = 0; x < width; ++x) {
        bool ink = false;
        for (int y = 0; y < height && !ink; ++y) {
            const COLORREF pixel = GetPixel(dc, x, y);
            ink = GetRValue(pixel) + GetGValue(pixel) + GetBValue(pixel) < 3 * 160;
        }
        columns += ink ? '1' : '0';
    }
    std::printf("{\"columns\": \"%s\", \"space\": %ld}\n", columns.c_str(), space.cx);
    SelectObject(dc, previousBitmap);
    SelectObject(dc, previousFont);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    DeleteObject(font);
    return 0;
}

// Ends the output of a reading with its last line: a run that printed it has done its work, also
// when Wine crashes afterwards as the process ends.
int Whole(int code)
{
    std::printf("end\n");
    std::fflush(stdout);
    return code;
}

} // namespace

int main(int argc, char** argv)
{
    // The same coordinates as the program sees, whose manifest makes it aware of the density.
    SetProcessDPIAware();
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "windows") {
        EnumWindows(PrintTopLevel, 0);
        return Whole(0);
    }
    if (command == "clipboard")
        return Whole(PrintClipboard());
    if (command == "setclipboard" && argc == 3)
        return Whole(SetClipboard(argv[2]));
    if (command == "screen")
        return Whole(PrintScreen());
    if (command == "run" && argc == 4)
        return Run(std::atoi(argv[2]), argv[3]);
    if (command == "syscommand" && argc == 4)
        return Whole(SystemCommand(argv[2], argv[3]));
    if (command == "point" && argc == 4)
        return Whole(PointOf(argv[2], argv[3]));
    if (command == "setclipboard" && argc == 3)
        return Whole(SetClipboard(argv[2]));
    if (command == "textink" && argc == 3)
        return Whole(PrintTextInk(argv[2]));
    std::fprintf(stderr,
                 "usage: window_probe windows|clipboard|screen|run SHOW PROGRAM|"
                 "syscommand WINDOW COMMAND|point WINDOW HITCODE|setclipboard HEX|textink TEXT\n");
    return 2;
}

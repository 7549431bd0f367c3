// Every frame of the icon in Knobelwix.exe loads as Windows loads it for a caption bar, a task
// bar or the shell: LoadImage at the frame's own size gives an icon of that size whose middle is
// drawn and whose corner shows through. The large frames are PNG inside the icon, which only a
// loader that reads PNG frames draws; a frame that does not load falls back to another size, and
// one that loads blank draws nothing.
// usage: icon_frames_test PROGRAM.exe; the exit code is the number of sizes that failed.
#include <cstdio>
#include <vector>
#include <windows.h>

namespace {

constexpr int kSizes[] = {16, 24, 32, 48, 256};

// The icon drawn at its size onto a 32-bit bitmap of the background colour, top row first.
std::vector<DWORD> DrawOver(HICON icon, int size, COLORREF background)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = size;
    info.bmiHeader.biHeight = -size;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, bitmap);
    HBRUSH brush = CreateSolidBrush(background);
    RECT all{0, 0, size, size};
    FillRect(dc, &all, brush);
    DrawIconEx(dc, 0, 0, icon, size, size, 0, nullptr, DI_NORMAL);
    GdiFlush();
    const auto* pixels = static_cast<const DWORD*>(bits);
    std::vector<DWORD> out(pixels, pixels + size * size);
    SelectObject(dc, old);
    DeleteObject(brush);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return out;
}

// The width of the icon's colour bitmap.
int WidthOf(HICON icon)
{
    ICONINFO parts{};
    if (!GetIconInfo(icon, &parts))
        return 0;
    BITMAP colour{};
    GetObjectW(parts.hbmColor ? parts.hbmColor : parts.hbmMask, sizeof colour, &colour);
    if (parts.hbmColor)
        DeleteObject(parts.hbmColor);
    DeleteObject(parts.hbmMask);
    return colour.bmWidth;
}

bool FrameLoads(HMODULE program, int size)
{
    HICON icon = static_cast<HICON>(LoadImageW(program, L"MAINICON", IMAGE_ICON, size, size, 0));
    if (!icon) {
        std::printf("FAIL %d: LoadImage gives no icon (error %lu)\n", size, GetLastError());
        return false;
    }
    const int width = WidthOf(icon);
    const std::vector<DWORD> onWhite = DrawOver(icon, size, RGB(255, 255, 255));
    const std::vector<DWORD> onBlack = DrawOver(icon, size, RGB(0, 0, 0));
    DestroyIcon(icon);

    // The corner shows the background; the middle is the icon's own, the same on both.
    const int middle = size / 2 * size + size / 2;
    const bool cornerShows = (onWhite[0] & 0xFFFFFF) == 0xFFFFFF && (onBlack[0] & 0xFFFFFF) == 0;
    const bool middleDrawn = (onWhite[middle] & 0xFFFFFF) == (onBlack[middle] & 0xFFFFFF) &&
                             (onWhite[middle] & 0xFFFFFF) != 0xFFFFFF;
    const bool ok = width == size && cornerShows && middleDrawn;
    std::printf("%s %d: %d pixels wide, corner %06lx/%06lx, middle %06lx/%06lx\n",
                ok ? "ok" : "FAIL", size, width, onWhite[0] & 0xFFFFFF, onBlack[0] & 0xFFFFFF,
                onWhite[middle] & 0xFFFFFF, onBlack[middle] & 0xFFFFFF);
    return ok;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 2) {
        std::printf("usage: icon_frames_test PROGRAM.exe\n");
        return 100;
    }
    HMODULE program = LoadLibraryExW(argv[1], nullptr, LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!program) {
        std::printf("FAIL: cannot open %ls (error %lu)\n", argv[1], GetLastError());
        return 100;
    }
    int failures = 0;
    for (int size : kSizes)
        failures += FrameLoads(program, size) ? 0 : 1;
    FreeLibrary(program);
    return failures;
}

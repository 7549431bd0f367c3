// Loads every resource of Knobelwix.rc the way the program will and prints what it finds; the
// exit code is the number of checks that failed.
#include <cstdio>
#include <cwctype>
#include <string>
#include <vector>
#include <windows.h>

namespace {

int failures = 0;

void Check(bool ok, const char* what)
{
    std::printf("%s: %s\n", ok ? "ok" : "FAIL", what);
    if (!ok)
        ++failures;
}

// Width, height and bits a pixel of a loaded bitmap, or zeros.
BITMAP Describe(HBITMAP bitmap)
{
    BITMAP info{};
    if (bitmap)
        GetObjectW(bitmap, sizeof info, &info);
    return info;
}

void CheckIcon(HINSTANCE module, int size)
{
    const auto icon =
        static_cast<HICON>(LoadImageW(module, L"MAINICON", IMAGE_ICON, size, size, 0));
    ICONINFO parts{};
    const bool found = icon && GetIconInfo(icon, &parts);
    const BITMAP colour = Describe(parts.hbmColor);
    char what[80];
    std::snprintf(what, sizeof what, "MAINICON at %d x %d (got %ld x %ld)", size, size,
                  colour.bmWidth, colour.bmHeight);
    Check(found && colour.bmWidth == size && colour.bmHeight == size, what);
    DeleteObject(parts.hbmColor);
    DeleteObject(parts.hbmMask);
}

void CheckGlyph(HINSTANCE module, const wchar_t* name)
{
    const HBITMAP bitmap = LoadBitmapW(module, name);
    const BITMAP info = Describe(bitmap);
    char what[80];
    std::snprintf(what, sizeof what, "bitmap %ls is 18 x 18 (got %ld x %ld)", name, info.bmWidth,
                  info.bmHeight);
    Check(bitmap && info.bmWidth == 18 && info.bmHeight == 18, what);
    DeleteObject(bitmap);
}

// The bits of the 16-colour image as the resource holds them.
int StoredBitsPerPixel(HINSTANCE module, const wchar_t* name)
{
    const HRSRC found = FindResourceW(module, name, MAKEINTRESOURCEW(2)); // RT_BITMAP
    const auto* header =
        found ? static_cast<const BITMAPINFOHEADER*>(LockResource(LoadResource(module, found)))
              : nullptr;
    return header ? header->biBitCount : 0;
}

// The version information of a module's file, empty if it has none.
std::vector<char> VersionInfo(HMODULE module)
{
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(module, path, MAX_PATH);
    DWORD ignored = 0;
    std::vector<char> data(GetFileVersionInfoSizeW(path, &ignored));
    if (!data.empty() && !GetFileVersionInfoW(path, 0, data.size(), data.data()))
        data.clear();
    return data;
}

std::wstring VersionString(const wchar_t* key)
{
    std::vector<char> data = VersionInfo(nullptr);
    const std::wstring query = std::wstring(L"\\StringFileInfo\\040704E4\\") + key;
    wchar_t* value = nullptr;
    UINT length = 0;
    if (data.empty() ||
        !VerQueryValueW(data.data(), query.c_str(), reinterpret_cast<void**>(&value), &length))
        return {};
    return value;
}

// Whether the comctl32.dll the program gets is the side-by-side assembly of version 6, by its
// folder (Wine's answers 5.81 to DllGetVersion in either version, and so does its file).
bool GetsCommonControls6()
{
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(LoadLibraryW(L"comctl32.dll"), path, MAX_PATH);
    std::wstring folder = path;
    for (wchar_t& c : folder)
        c = std::towlower(c);
    return folder.find(L"\\winsxs\\x86_microsoft.windows.common-controls_") != std::wstring::npos &&
           folder.find(L"_6.0.") != std::wstring::npos;
}

} // namespace

int wmain()
{
    const HINSTANCE module = GetModuleHandleW(nullptr);
    Check(LoadIconW(module, L"MAINICON") != nullptr, "LoadIcon finds MAINICON");
    for (const int size : {16, 24, 32, 48, 256})
        CheckIcon(module, size);
    for (const wchar_t* name :
         {L"BBOK", L"BBOKDISABLED", L"BBHELP", L"BBHELPDISABLED", L"BBCLOSE", L"BBCLOSEDISABLED"}) {
        CheckGlyph(module, name);
        Check(StoredBitsPerPixel(module, name) == 4, "  stored in 16 colours");
    }
    Check(VersionString(L"FileVersion") == KNOBELWIX_VERSION, "FileVersion is the project's");
    Check(VersionString(L"ProductVersion") == KNOBELWIX_VERSION, "ProductVersion too");
    Check(VersionString(L"LegalCopyright").find(L"\u00A9 2026") != std::wstring::npos,
          "LegalCopyright read as Windows-1252");
    // Wine counts every program as aware; only Windows tells here.
    Check(IsProcessDPIAware(), "the manifest makes the program aware of the density");
    Check(!GetsCommonControls6(),
          "the program keeps the classic controls, without Common Controls 6");
    return failures;
}

#include "platform/ApplicationTitle.h"

#include "platform/Cp1252.h"

#include <QCoreApplication>

#ifdef _WIN32
#include <windows.h>
#else
#include <climits>
#include <unistd.h>
#endif

namespace {

// Windows-1252 lower case of one character: A-Z, the accented capitals 0xC0-0xDE except the
// multiplication sign 0xD7, and the four capitals above 0x80 (Š, Œ, Ž, Ÿ).
char LowerCp1252(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    constexpr unsigned char kMultiplicationSign = 0xD7;
    if ((byte >= 'A' && byte <= 'Z') ||
        (byte >= 0xC0 && byte <= 0xDE && byte != kMultiplicationSign))
        return static_cast<char>(byte + 0x20);
    switch (byte) {
    case 0x8A: // Š
    case 0x8C: // Œ
    case 0x8E: // Ž
        return static_cast<char>(byte + 0x10);
    case 0x9F: // Ÿ
        return static_cast<char>(0xFF);
    default:
        return c;
    }
}

} // namespace

std::string TitleFromExecutablePath(std::string_view path)
{
    if (const auto slash = path.rfind('/'); slash != std::string_view::npos)
        path.remove_prefix(slash + 1);
    if (const auto stop = path.find('.'); stop != std::string_view::npos)
        path = path.substr(0, stop);
    std::string title(path);
    for (std::size_t i = 1; i < title.size(); ++i)
        title[i] = LowerCp1252(title[i]);
    return title;
}

std::string ExecutablePath()
{
#ifdef _WIN32
    // The ANSI name is the Windows-1252 one on a German system.
    std::string path(MAX_PATH, '\0');
    for (;;) {
        const DWORD length = GetModuleFileNameA(nullptr, path.data(), DWORD(path.size()));
        if (length == 0)
            break;
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
#else
    // Qt's own lookup decodes the link as UTF-8 and gives up on a name that is not.
    std::string path(PATH_MAX, '\0');
    for (;;) {
        const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
        if (length < 0)
            break;
        if (static_cast<std::size_t>(length) < path.size()) {
            path.resize(static_cast<std::size_t>(length));
            return path;
        }
        path.resize(path.size() * 2);
    }
#endif
    return ToCp1252(QCoreApplication::applicationFilePath());
}

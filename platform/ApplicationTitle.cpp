#include "ApplicationTitle.h"

#include "Cp1252.h"
#include "Utf8.h"

std::string TitleFromExecutablePath(std::string_view path, char separator)
{
    // The separator and the full stop are ASCII, which no byte of a longer UTF-8 sequence is,
    // so cutting at them is the same whichever way the name is read.
    if (const auto slash = path.rfind(separator); slash != std::string_view::npos)
        path.remove_prefix(slash + 1);
    // A name that is not UTF-8 comes from a system that spells names in a single-byte code
    // page; each byte is then taken as it stands.
    std::string title = IsUtf8(path) ? Cp1252FromUtf16(Utf16FromUtf8(path)) : std::string(path);
    if (const auto stop = title.find('.'); stop != std::string::npos)
        title.resize(stop);
    for (std::size_t i = 1; i < title.size(); ++i)
        title[i] = LowerCp1252(title[i]);
    return title;
}

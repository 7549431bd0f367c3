#include "ApplicationTitle.h"

#include "Cp1252.h"


std::string TitleFromExecutablePath(std::string_view path, char separator)
{
    if (const auto slash = path.rfind(separator); slash != std::string_view::npos)
        path.remove_prefix(slash + 1);
    if (const auto stop = path.find('.'); stop != std::string_view::npos)
        path = path.substr(0, stop);
    std::string title(path);
    for (std::size_t i = 1; i < title.size(); ++i)
        title[i] = LowerCp1252(title[i]);
    return title;
}

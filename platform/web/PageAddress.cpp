#include "PageAddress.h"

namespace {

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The bytes that the escapes stand for; a "%" without two hexadecimal digits stays as it is.
std::string PercentDecoded(std::string_view text)
{
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The bound keeps both digits inside the text, so a "%4" at the end is copied unchanged.
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
            HexValue(text[i + 2]) >= 0) {
            // "%C3" gives 12 * 16 + 3 = 195, one byte.
            bytes += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
            continue;
        }
        bytes += text[i];
    }
    return bytes;
}

} // namespace

std::string FileNameFromAddressPath(std::string_view path, std::string_view moduleFileName)
{
    const auto slash = path.rfind('/');
    const std::string_view segment =
        slash == std::string_view::npos ? path : path.substr(slash + 1);
    // The folder's address and its index page are one page to the user, so they carry one title.
    std::string fileName = PercentDecoded(segment);
    if (fileName.empty() || fileName == "index.html")
        return std::string(moduleFileName);
    return fileName;
}

#pragma once

#include <string>
#include <string_view>

// What the program takes for its executable's file name in a page: the last segment of the
// page's address path, percent-decoded: the bytes its escapes spell, which browsers write as
// UTF-8, so the title rule reads them as a file system's name (TitleFromExecutablePath). A path
// that ends in "/" (the site's folder, served by its index page) or in "index.html" (that page
// itself) gives `moduleFileName`, the file name of the program's module.
//   "/spiele/Knobelwix.html" -> "Knobelwix.html"
//   "/spiele/Gr%C3%BC%C3%9Fe.html" -> "Grüße.html" in UTF-8, "/spiele/Gr%FC%DFe.html" -> the
//   same name in Windows-1252 bytes; both give the title "Grüße"
//   "/spiele/" and "/spiele/index.html" -> moduleFileName
std::string FileNameFromAddressPath(std::string_view path, std::string_view moduleFileName);

#pragma once

#include <string>
#include <string_view>

// What the program takes for its executable's file name in a page: the last segment of the
// page's address path, percent-decoded, as Windows-1252 text. Escapes that spell UTF-8 are read
// as UTF-8 (what browsers write); any other escaped byte is taken as a Windows-1252 byte. A path
// that ends in "/" (the site's folder, served by its index page) gives `moduleFileName`, the file
// name of the program's module.
//   "/spiele/Knobelwix.html" -> "Knobelwix.html"
//   "/spiele/Gr%C3%BC%C3%9Fe.html" and "/spiele/Gr%FC%DFe.html" -> "Grüße.html"
//   "/spiele/" -> moduleFileName
std::string FileNameFromAddressPath(std::string_view path, std::string_view moduleFileName);

#pragma once

#include <string>
#include <string_view>

// The application's title (Windows-1252 text), made from the running executable's path as the
// file system spells it: the file name after the last separator (a backslash on Windows, "/"
// elsewhere), read as UTF-8 where it is well-formed UTF-8 and byte by byte as Windows-1252 where
// it is not, cut at its first full stop, every character after the first in lower case, and a
// character that Windows-1252 lacks as "?". "/opt/DICE.GAME.EXE" gives "Dice";
// "C:\Spiele\demo.exe" gives "demo"; "/opt/Würfel" in UTF-8 gives "Würfel".
std::string TitleFromExecutablePath(std::string_view path, char separator);

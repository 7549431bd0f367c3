#pragma once

#include <string>
#include <string_view>

// The application's title, made from the running executable's path (Windows-1252 text): the file
// name after the last separator (a backslash on Windows, "/" elsewhere), cut at its first full stop,
// every character after the first in lower case. "/opt/DICE.GAME.EXE" gives "Dice";
// "C:\Spiele\demo.exe" gives "demo".
std::string TitleFromExecutablePath(std::string_view path, char separator);

#pragma once

#include <string>
#include <string_view>

// The application's title, made from the running executable's path (Windows-1252 text): the file
// name after the last "/", cut at its first full stop, every character after the first in lower
// case. "/opt/DICE.GAME.EXE" gives "Dice"; "/usr/bin/demo" gives "demo".
std::string TitleFromExecutablePath(std::string_view path);

// The full path of the running executable as its file system spells it, each byte taken as one
// Windows-1252 character, so that a name which is not UTF-8 keeps every byte.
std::string ExecutablePath();

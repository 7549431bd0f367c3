#pragma once

#include <string>

// The end of a start that finds no display to show a window on (under Wine: no X server, or
// DISPLAY not set): the program's first window cannot be made.

// The German line that says so, Windows-1252, without a line end.
std::string NoDisplayMessage();

// Writes NoDisplayMessage() to standard error, where a terminal shows it (a program for the
// Windows desktop has no console of its own), shows it in the system's message box where one can
// still be made, and ends the process with exit code 1.
[[noreturn]] void EndWithoutDisplay(const std::string& caption);

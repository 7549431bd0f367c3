#pragma once

#include "TMessageForm.h"

#include <exception>
#include <string>

// Shows a modal message box with one OK button; caption and text are Windows-1252.
void ShowMessageBox(const std::string& caption, TMessageIcon icon, const std::string& text);

// The error report for an exception that reached the event loop: its message, completed with a
// full stop unless it ends in one or in a character below it, in the standard message box with
// the error icon and the application's title.
void ReportError(const std::exception& error);

// The whole message of an exception (Windows-1252), NUL bytes included.
std::string MessageOf(const std::exception& error);

// The report's text for a message (Windows-1252).
std::string ErrorReportText(std::string message);

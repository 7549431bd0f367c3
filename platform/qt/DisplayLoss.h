#pragma once

#include <QtGlobal>
#include <string>

// Once Qt has started its window system: when the connection to the X display breaks, Qt warns
// in English and ends the process. The program says so in one German line on standard error
// instead, as it does when it finds no display, and ends with exit code 1. Every other message
// goes on to `next` (Qt's own output when it is null).
void ReportDisplayLoss(QtMessageHandler next);

// The line the program gives when the connection to its display breaks (UTF-8).
std::string DisplayLostMessage();

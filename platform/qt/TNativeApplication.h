#pragma once

#include "PlatformStart.h"

#include <QApplication>
#include <string>

// Qt's application object, made with the program's name as its only argument: the program takes
// nothing from its command line, and Qt parses no options from it (TPlatformStart). It also
// names the program's desktop entry, sets its icon and installs the layouts' fonts.
class TNativeApplication {
public:
    // The running executable's path, each byte taken as one Windows-1252 character.
    explicit TNativeApplication(const std::string& executablePath);
    TNativeApplication(const TNativeApplication&) = delete;
    TNativeApplication& operator=(const TNativeApplication&) = delete;

    // Windows-1252, from the executable's name.
    const std::string& Title() const { return m_title; }

private:
    // Settled before Qt starts and kept while it runs: Qt holds on to its argument vector.
    TPlatformStart m_start;
    QApplication m_qt;
    std::string m_title;
};

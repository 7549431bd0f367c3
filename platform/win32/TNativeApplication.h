#pragma once

#include "Win32.h"

#include <string>

// The Windows side of the application object: the module, the hidden application window that
// carries the taskbar entry and owns the forms, and the program's icons.
class TNativeApplication {
public:
    // Works out the title from the executable's path and creates the application window.
    TNativeApplication();
    ~TNativeApplication();
    TNativeApplication(const TNativeApplication&) = delete;
    TNativeApplication& operator=(const TNativeApplication&) = delete;

    HWND Window() const { return m_window; }
    HICON Icon() const { return m_icon; }
    HICON SmallIcon() const { return m_smallIcon; }
    const std::string& Title() const { return m_title; }

private:
    // Creates the application window with the title as its caption.
    void CreateWindowWithTitle(const std::wstring& title);

    HINSTANCE m_instance;
    HICON m_icon;
    HICON m_smallIcon;
    std::string m_title;
    HWND m_window = nullptr;
};

// The application window, or nullptr before the application object exists.
HWND ApplicationWindow();

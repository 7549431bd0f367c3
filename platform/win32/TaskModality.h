#pragma once

#include "Win32.h"

#include <vector>

// While it lives, every other window of the program takes no input, as a modal box wants it;
// at its end they take input again and the window and control that were active before get the
// focus back.
class TTaskModality {
public:
    // `except` stays enabled: the box itself, when it already exists.
    explicit TTaskModality(HWND except = nullptr);
    ~TTaskModality();
    TTaskModality(const TTaskModality&) = delete;
    TTaskModality& operator=(const TTaskModality&) = delete;

    // Enables the windows again before the box goes, so that Windows does not hand the
    // activation to another program in between.
    void Release();

private:
    HWND m_active;
    HWND m_focus;
    std::vector<HWND> m_disabled;
    bool m_released = false;
};

/*
 * Disables the calling thread's enabled top-level windows and later enables just those again, so
 * one that was disabled beforehand stays disabled.
 */
#include "TaskModality.h"

namespace {

struct TCollect {
    HWND except;
    std::vector<HWND>* windows;
};

BOOL CALLBACK CollectEnabledWindow(HWND window, LPARAM context)
{
    auto& collect = *reinterpret_cast<TCollect*>(context);
    if (window != collect.except && IsWindowEnabled(window))
        collect.windows->push_back(window);
    return TRUE;
}

} // namespace

// Both handles are read before the loop, because disabling the window with the focus takes it
// away.
TTaskModality::TTaskModality(HWND except) : m_active(GetActiveWindow()), m_focus(GetFocus())
{
    TCollect collect{except, &m_disabled};
    EnumThreadWindows(GetCurrentThreadId(), CollectEnabledWindow,
                      reinterpret_cast<LPARAM>(&collect));
    for (const HWND window : m_disabled)
        EnableWindow(window, FALSE);
}

void TTaskModality::Release()
{
    if (m_released)
        return;
    m_released = true;
    // Some may have been destroyed meanwhile.
    for (const HWND window : m_disabled)
        if (IsWindow(window))
            EnableWindow(window, TRUE);
}

TTaskModality::~TTaskModality()
{
    // Must come first, as a disabled window cannot take the focus.
    Release();
    if (m_active && IsWindow(m_active))
        SetActiveWindow(m_active);
    if (m_focus && IsWindow(m_focus))
        SetFocus(m_focus);
}

#include "Minimizing.h"

#include <algorithm>
#include <vector>

namespace {

// What minimising took from the screen, topmost first. One application window per process.
std::vector<HWND>& Hidden()
{
    static std::vector<HWND> hidden;
    return hidden;
}

bool IsOwnedBy(HWND window, HWND owner)
{
    for (HWND above = GetWindow(window, GW_OWNER); above; above = GetWindow(above, GW_OWNER))
        if (above == owner)
            return true;
    return false;
}

struct TOwnedWindows {
    HWND owner;
    std::vector<HWND> visible;
};

BOOL CALLBACK CollectVisibleOwned(HWND window, LPARAM context)
{
    auto& owned = *reinterpret_cast<TOwnedWindows*>(context);
    if (IsWindowVisible(window) && IsOwnedBy(window, owned.owner))
        owned.visible.push_back(window);
    return TRUE;
}

} // namespace

void MinimizeApplication(HWND application)
{
    if (!application || IsIconic(application))
        return;
    // Hidden first, as Windows hides a window's own ones before it minimises the window: the
    // activation then passes to the next program rather than to a form of ours.
    HideWithApplication(application);
    ShowWindow(application, SW_MINIMIZE);
}

void HideWithApplication(HWND application)
{
    // The thread's top-level windows come in their stacking order, topmost first.
    TOwnedWindows owned{application, {}};
    EnumThreadWindows(GetCurrentThreadId(), CollectVisibleOwned, reinterpret_cast<LPARAM>(&owned));
    for (const HWND window : owned.visible) {
        ShowWindow(window, SW_HIDE);
        ShowOnRestore(window);
    }
}

void ShowOnRestore(HWND window)
{
    if (std::find(Hidden().begin(), Hidden().end(), window) == Hidden().end())
        Hidden().push_back(window);
}

bool ShowHiddenWithApplication()
{
    std::vector<HWND> hidden;
    hidden.swap(Hidden());
    // The bottom one first, so that each shows above the one it stood above; the topmost, which
    // was in front, comes back active. Shown as activated, it also gets the keyboard from a
    // window manager that gives the focus to a window as it appears (under Wine, where the
    // application window, having no size, cannot take the keyboard to pass it on).
    for (auto window = hidden.rbegin(); window != hidden.rend(); ++window) {
        const bool topmost = window + 1 == hidden.rend();
        if (IsWindow(*window))
            ShowWindow(*window, topmost ? SW_SHOW : SW_SHOWNA);
    }
    return !hidden.empty();
}

void ShowTaskbarEntry(HWND application)
{
    SetWindowPos(application, nullptr, 0, 0, 0, 0,
                 SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

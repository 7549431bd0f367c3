/*
 * Registers window classes and keeps each window's owner as a pointer in its GWLP_USERDATA, stored
 * at WM_NCCREATE or by hand and read back for each message.
 */
#include "WindowClass.h"

#include "EPlatformError.h"
#include "WideText.h"

void RegisterWindowClass(const TWindowClass& windowClass)
{
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW registered{};
    // Goes by the name alone: a second description with the same name but another procedure or
    // icon has no effect.
    if (GetClassInfoExW(instance, windowClass.name, &registered))
        return;
    WNDCLASSEXW description{};
    description.cbSize = sizeof description;
    description.style = windowClass.style;
    description.lpfnWndProc = windowClass.procedure;
    description.hInstance = instance;
    description.hIcon = windowClass.icon;
    description.hIconSm = windowClass.smallIcon;
    description.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    description.hbrBackground = windowClass.background;
    description.lpszClassName = windowClass.name;
    if (!RegisterClassExW(&description))
        throw EPlatformError("cannot register the window class " +
                             Cp1252FromWide(windowClass.name));
}

void* OwnerForMessage(HWND window, UINT message, LPARAM lParam)
{
    // Stored before the read below, so WM_NCCREATE itself already finds its owner.
    if (message == WM_NCCREATE) {
        const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowOwner(window, creation->lpCreateParams);
    }
    // The slot is zero until something is stored, which makes the owner of earlier messages
    // nullptr.
    return reinterpret_cast<void*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

void SetWindowOwner(HWND window, void* owner)
{
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner));
}

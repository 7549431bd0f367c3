#pragma once

#include "TApplication.h"
#include "Win32.h"

// The window classes of our own (the form's, the panel's, the message box's, the application
// window's) and the procedure of their windows and of the native controls we subclass. Each such
// window belongs to one object of the backend, its owner, whose handler gets the window's
// messages:
//   - the owner is found through GWLP_USERDATA, which WM_NCCREATE fills in from the creation
//     parameter of CreateWindowExW, so the owner sees the window's messages from that one on
//     (the few before it go to DefWindowProcW); SetWindowOwner attaches and detaches it by hand;
//   - every message reaches the handler behind the exception barrier: no exception unwinds
//     through Windows' own frames; one that escapes is reported as one from an event handler
//     would be, and the message gets 0.

// Everything a class of ours is registered with; the cursor is always the arrow.
struct TWindowClass {
    const wchar_t* name;
    WNDPROC procedure; // OwnedWindowProcedure<...>
    UINT style = 0;
    HBRUSH background = nullptr; // nullptr: its windows paint all of themselves
    HICON icon = nullptr;
    HICON smallIcon = nullptr;
};

// Registers the class with the program's module, once: a later call finds it registered and
// leaves it as it is. Throws when Windows refuses it.
void RegisterWindowClass(const TWindowClass& windowClass);

// The object that the window belongs to, or nullptr, for a message on its way to the window's
// procedure: on WM_NCCREATE the owner is first taken from the creation parameter.
void* OwnerForMessage(HWND window, UINT message, LPARAM lParam);

// Makes `owner` the object that the window's messages go to; nullptr detaches it, so that its
// last messages, as it is destroyed, find no owner that is already going.
void SetWindowOwner(HWND window, void* owner);

// The procedure of a window owned by an `Owner`: each message goes to `Handle` behind the
// exception barrier; a message without an owner to DefWindowProcW.
template <class Owner, LRESULT (*Handle)(Owner&, HWND, UINT, WPARAM, LPARAM)>
LRESULT CALLBACK OwnedWindowProcedure(HWND window, UINT message, WPARAM wParam,
                                      LPARAM lParam) noexcept
{
    auto* owner = static_cast<Owner*>(OwnerForMessage(window, message, lParam));
    if (!owner)
        return DefWindowProcW(window, message, wParam, lParam);
    LRESULT result = 0;
    CallEventHandler([&] { result = Handle(*owner, window, message, wParam, lParam); });
    return result;
}

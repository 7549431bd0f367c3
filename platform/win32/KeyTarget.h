#pragma once

#include "Win32.h"

// A top-level window that looks at key messages before they are translated and dispatched, so
// the program's own key rules decide instead of Windows' dialog navigation.
class TKeyTarget {
public:
    // Whether the message was a key that the window took; a taken key goes no further.
    virtual bool TakeKey(const MSG& message) = 0;

    // Makes `target` look at the keys of `window` and everything in it.
    static void Attach(HWND window, TKeyTarget* target);
    static void Detach(HWND window);

protected:
    // Its window's owner frees it, never through this side.
    ~TKeyTarget() = default;
};

// Whether a message of the loop was a key that one of the program's windows took.
bool TakeKeyMessage(const MSG& message);

// Whether Shift, Ctrl and Alt are down as the message being handled was sent.
struct TModifiers {
    bool shift, ctrl, alt;
};
TModifiers CurrentModifiers();

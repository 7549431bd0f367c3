#include "MessagePump.h"

#include "KeyTarget.h"
#include "Win32.h"

bool PumpMessage()
{
    MSG message;
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0)
        return false; // WM_QUIT
    if (got < 0)
        return true; // an invalid window handle; nothing to dispatch
    if (!TakeKeyMessage(message)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return true;
}

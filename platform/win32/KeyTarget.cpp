/*
 * Lets a top-level window see key messages before they are dispatched. Attach stores the target as
 * a window property, TakeKeyMessage looks it up from the message's window, and Detach removes it.
 */
#include "KeyTarget.h"

#include "TApplication.h"

namespace {

const wchar_t kKeyTargetProperty[] = L"Knobelwix.KeyTarget";

bool IsKeyMessage(UINT message)
{
    return message >= WM_KEYFIRST && message <= WM_KEYLAST;
}

} // namespace

void TKeyTarget::Attach(HWND window, TKeyTarget* target)
{
    SetPropW(window, kKeyTargetProperty, target);
}

void TKeyTarget::Detach(HWND window)
{
    RemovePropW(window, kKeyTargetProperty);
}

bool TakeKeyMessage(const MSG& message)
{
    if (!IsKeyMessage(message.message) || !message.hwnd)
        return false;
    // Keys arrive at the focused control, but the target hangs on the top-level window, so the
    // search starts from the root.
    const HWND root = GetAncestor(message.hwnd, GA_ROOT);
    auto* target = static_cast<TKeyTarget*>(GetPropW(root, kKeyTargetProperty));
    if (!target)
        return false;
    // A key's rules may run a handler; whatever escapes it is reported, and the key counts as
    // taken.
    bool taken = true;
    CallEventHandler([&] { taken = target->TakeKey(message); });
    return taken;
}

TModifiers CurrentModifiers()
{
    const auto down = [](int key) {
        // The high bit means that the key is down.
        return (GetKeyState(key) & 0x8000) != 0;
    };
    return {down(VK_SHIFT), down(VK_CONTROL), down(VK_MENU)};
}

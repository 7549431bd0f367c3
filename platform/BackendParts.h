#pragma once

#include "MessageIcon.h"

#include <memory>
#include <string>

class TBoxWindow;
class TNativeApplication;

// The parts of a backend that the shared recipes call, as one table that the backend fills
// (BackendParts). A part marked optional may be nullptr: the recipe then takes the shared
// fallback named beside it.
struct TBackendParts {
    // The toolkit's side of the application (StartToolkit made it). Required.
    //   The title, by TitleFromExecutablePath from the running executable's path
    //   (ApplicationTitle.h), Windows-1252; read once, as the application object is made.
    std::string (*titleOf)(const TNativeApplication& native) = nullptr;
    //   Frees it; the application object calls it after its forms have gone.
    void (*freeToolkit)(TNativeApplication* native) = nullptr;

    // The event loop (TApplication::Run). Required: dispatchNextEvent, or runEventLoop where the
    // toolkit runs a loop of its own.
    //   Waits for the next event and handles it, every handler through CallEventHandler; false
    //   once no event can come any more, which ends Run as Terminate does.
    bool (*dispatchNextEvent)(TNativeApplication& native) = nullptr;
    //   Optional: runs the toolkit's own loop until endEventLoop ends it. Fallback: Run calls
    //   dispatchNextEvent until Terminate.
    void (*runEventLoop)(TNativeApplication& native) = nullptr;
    //   Optional: told of Terminate, to end runEventLoop or wake a waiting dispatchNextEvent.
    //   Fallback: nothing, as the loop looks at Terminated() after every event.
    void (*endEventLoop)(TNativeApplication& native) = nullptr;

    // The boxes. Required: a new box window for one showing (BoxWindow.h).
    std::unique_ptr<TBoxWindow> (*makeBox)(const std::string& caption, TMessageIcon icon,
                                           const std::string& text) = nullptr;
    // Optional: the system's standard box (TApplication::MessageBox). Fallback: the message
    // form (TMessageForm::Execute), which is the program's own box.
    void (*standardBox)(const std::string& caption, TMessageIcon icon,
                        const std::string& text) = nullptr;
};

// The backend's table; each backend defines it once.
const TBackendParts& BackendParts();

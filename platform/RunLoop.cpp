// The event loop that every backend runs: the main form shows, then events are handled until
// Terminate (TBackendParts).

#include "BackendParts.h"
#include "TApplication.h"
#include "TForm.h"

void TApplication::Run()
{
    m_terminated = false;
    if (m_mainForm)
        m_mainForm->Show();
    const TBackendParts& parts = BackendParts();
    if (parts.runEventLoop) {
        // A main form that closed while it was shown has ended the program already.
        if (!m_terminated)
            parts.runEventLoop(Native());
        return;
    }
    while (!m_terminated && parts.dispatchNextEvent(Native())) {
    }
}

#pragma once

// Retrieves, lets the key rules see, translates and dispatches one message, waiting for it when
// the queue is empty: the step of the application's event loop and of a modal box's own loop.
// False when the message was WM_QUIT.
bool PumpMessage();

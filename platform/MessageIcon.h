#pragma once

// The icon of a message box, the message form's or the standard one's: none, or the system's
// information or error icon.
enum class TMessageIcon { None, Information, Error };

#pragma once

#include "MessageIcon.h"

#include <string_view>

// A box in the page, for both kinds the program shows: the message form (TMessageForm) and the
// standard message box of the error report (TApplication::MessageBox). Returns when it is closed.
enum class TPageBoxKind { Message = 0, Standard = 1 };
void ShowPageBox(TPageBoxKind kind, TMessageIcon icon, std::string_view caption,
                 std::string_view text);

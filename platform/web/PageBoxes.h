#pragma once

#include "MessageIcon.h"

#include <memory>
#include <string>

class TBoxWindow;

// A box window of the page (BoxWindow.h), for both kinds the program shows: the message form
// (TMessageForm) and the standard message box of the error report (TApplication::MessageBox).
enum class TPageBoxKind { Message = 0, Standard = 1 };
std::unique_ptr<TBoxWindow> NewPageBox(TPageBoxKind kind, const std::string& caption,
                                       TMessageIcon icon, const std::string& text);

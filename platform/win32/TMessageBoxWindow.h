#pragma once

#include "MessageIcon.h"

#include <memory>
#include <string>

class TBoxWindow;

// A new box window of the program's own for one showing (BoxWindow.h), owned by the active
// window, hidden until the box recipe runs it.
std::unique_ptr<TBoxWindow> NewBoxWindow(const std::string& caption, TMessageIcon icon,
                                         const std::string& text);

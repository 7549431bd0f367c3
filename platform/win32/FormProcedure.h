#pragma once

#include <string>

// Registers the window class of a form (once per class name) with the window procedure of every
// form: the messages of its controls, the focus on activation, the main form's minimising with
// the application and its closing, which ends the event loop.
void RegisterFormClass(const std::wstring& name);

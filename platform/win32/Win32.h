#pragma once

// The Windows headers as the backend uses them: the wide-character API only (UNICODE, so the
// resource identifiers of the system are wide too), and none of the names that would collide
// with the platform's own. Windows declares a MulDiv of its own, which the shared scaling rules
// define too; ours is the one that counts, so Windows' goes under another name. MessageBox is a
// macro for MessageBoxW or MessageBoxA, which would rename TApplication::MessageBox in every file
// that sees it.
#ifndef UNICODE
#define UNICODE
#endif
#ifndef _UNICODE
#define _UNICODE
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#define MulDiv WindowsMulDiv
#include <windows.h>
#undef MulDiv
#undef MessageBox

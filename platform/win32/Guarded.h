#pragma once

#include "TApplication.h"
#include "Win32.h"

// Runs the body of a window procedure behind the exception barrier: no exception unwinds
// through Windows' own frames; one that escapes is reported and the message gets `fallback`.
template <class Body> LRESULT Guarded(Body&& body, LRESULT fallback = 0) noexcept
{
    LRESULT result = fallback;
    CallEventHandler([&] { result = body(); });
    return result;
}

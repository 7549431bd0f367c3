// The few parts of the C++ run-time that Knobelwix.exe takes from here rather than from the
// static libstdc++, which would bring far more along than the program uses:
//  - libstdc++'s default terminate handler names the uncaught exception's type through the
//    name demangler and writes to stderr, which a Windows program does not have;
//  - the helpers that the containers and strings throw their errors through construct the
//    standard exception classes, whose message is the copy-on-write string of the library's old
//    ABI, a second string implementation beside the one the program uses;
//  - libssp, the stack protector's run-time, draws its guard value from the CryptoAPI, whose
//    provider takes longer to load than the rest of the program's start (under Wine bcrypt,
//    crypt32 and rsaenh, some 15 ms).
// A static link takes a symbol from the program first and from an archive only when it is still
// missing; should a member of libstdc++ that holds one of these be needed for another symbol, the
// link fails with a duplicate definition rather than carrying both.

#include "WideText.h"
#include "Win32.h"

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <string>

namespace __gnu_cxx {
// libstdc++'s own formatter for these messages: %s, %zu and %%, without the C library's printf.
int __snprintf_lite(char* buffer, std::size_t size, const char* format, std::va_list arguments);
} // namespace __gnu_cxx

namespace {

// A programming error that a container or a string reports, with libstdc++'s message.
class ELibraryError : public std::exception {
public:
    explicit ELibraryError(const char* message) noexcept
    {
        std::strncpy(m_message, message, sizeof m_message - 1);
    }
    ELibraryError(const char* format, std::va_list arguments) noexcept
    {
        __gnu_cxx::__snprintf_lite(m_message, sizeof m_message, format, arguments);
    }

    const char* what() const noexcept override { return m_message; }

private:
    char m_message[256] = {};
};

// The message of the exception in flight, if it is a std::exception.
const char* CurrentReason() noexcept
{
    if (const std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& error) {
            return error.what();
        } catch (...) {
        }
    }
    return "";
}

} // namespace

// Ends the program when an exception finds no handler or a noexcept function throws: a box says
// so in German, and the exit code is 3, as std::abort gives (whose own box is in English).
void __gnu_cxx::__verbose_terminate_handler()
{
    std::wstring text = L"Knobelwix muss wegen eines internen Fehlers beendet werden.";
    if (const char* reason = CurrentReason(); *reason)
        text += L"\n\n" + WideFromCp1252(reason);
    MessageBoxW(nullptr, text.c_str(), L"Knobelwix", MB_OK | MB_ICONSTOP | MB_TASKMODAL);
    std::_Exit(3);
}

// The stack protector's guard: the value each protected function puts below its return address
// and checks before it returns. It is set before any protected function runs, from what differs
// between two starts (the time to the performance counter's tick, the process and thread ids,
// and, with ASLR, the addresses), as the guard of Microsoft's own compiler is.
extern "C" {

void* __stack_chk_guard = nullptr;

// A protected function found its guard overwritten, or a fortified function a buffer too small:
// the stack or the heap is no longer to be trusted, so the program ends at once, with the status
// that Windows reports for an overrun buffer.
[[noreturn]] void __stack_chk_fail()
{
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(STATUS_STACK_BUFFER_OVERRUN));
    for (;;) {
    }
}

[[noreturn]] void __chk_fail()
{
    __stack_chk_fail();
}

} // extern "C"

namespace {

__attribute__((constructor, no_stack_protector)) void SetUpStackGuard()
{
    FILETIME time{};
    GetSystemTimeAsFileTime(&time);
    LARGE_INTEGER counter{};
    QueryPerformanceCounter(&counter);
    std::uintptr_t guard = time.dwLowDateTime ^ time.dwHighDateTime;
    guard ^= GetCurrentProcessId() ^ (GetCurrentThreadId() << 16) ^ GetTickCount();
    guard ^= counter.LowPart ^ static_cast<std::uintptr_t>(counter.HighPart);
    guard ^= reinterpret_cast<std::uintptr_t>(&time) ^ reinterpret_cast<std::uintptr_t>(&guard);
    __stack_chk_guard = reinterpret_cast<void*>(guard ? guard : 0xBB40E64E);
}

} // namespace

namespace std {

void __throw_bad_alloc()
{
    throw bad_alloc();
}

void __throw_bad_array_new_length()
{
    throw bad_array_new_length();
}

void __throw_length_error(const char* message)
{
    throw ELibraryError(message);
}

void __throw_logic_error(const char* message)
{
    throw ELibraryError(message);
}

void __throw_out_of_range_fmt(const char* format, ...)
{
    std::va_list arguments;
    va_start(arguments, format);
    ELibraryError error(format, arguments);
    va_end(arguments);
    throw error;
}

} // namespace std

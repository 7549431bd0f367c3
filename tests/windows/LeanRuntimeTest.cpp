// The run-time parts that Knobelwix.exe takes from platform/win32/LeanRuntime.cpp, in a program
// linked like it and without GoogleTest, which would bring libstdc++'s own parts back: the stack
// guard is set before main, the errors of strings and containers still arrive as std::exception
// with libstdc++'s message, and an exception that escapes a noexcept function ends the program
// with exit code 3 (its box does not show without a display, so under the tests' Wine it does
// not wait). A function-local static is made once, and made again on the next call when its
// constructor threw, with the guard that the Windows build gives statics on its one thread. The
// exit code is the number of checks that failed.
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <vector>
#include <windows.h>

extern "C" void* __stack_chk_guard;

namespace {

int failures = 0;

void Check(bool ok, const char* what)
{
    std::printf("%s: %s\n", ok ? "ok" : "FAIL", what);
    if (!ok)
        ++failures;
}

// The message of what `action` throws, or "" when it throws nothing or no std::exception.
template <class Action> std::string MessageOf(Action action)
{
    try {
        action();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "";
}

// A function with an array, which -fstack-protector-strong guards.
__attribute__((noinline)) int Guarded(int n)
{
    volatile char buffer[32];
    for (int i = 0; i < 32; ++i)
        buffer[i] = static_cast<char>(n + i);
    return buffer[n % 32];
}

class EBroken : public std::exception {
public:
    const char* what() const noexcept override { return "kaputt"; }
};

[[noreturn]] __attribute__((noinline)) void Throw()
{
    throw EBroken();
}

// The exception finds no handler here: std::terminate.
[[noreturn]] void ThrowFromNoexcept() noexcept
{
    Throw();
}

int constructions = 0;

// A value whose construction fails the first time.
struct Made {
    Made()
    {
        if (++constructions == 1)
            throw EBroken();
    }
};

__attribute__((noinline)) const Made& MadeOnce()
{
    static const Made made;
    return made;
}

// Runs this program again with the argument "terminate" and gives its exit code.
DWORD ExitCodeOfATerminatedRun()
{
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string commandLine = std::string("\"") + path + "\" terminate";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(path, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
        return 0;
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "terminate") == 0)
        ThrowFromNoexcept();

    Check(__stack_chk_guard != nullptr, "the stack guard is set before main");
    Check(Guarded(5) == 10, "a guarded function returns");

    const std::string text = "abc";
    const std::string at = MessageOf([&] { (void)text.at(7); });
    std::printf("  string::at: %s\n", at.c_str());
    Check(at.find("basic_string::at") != std::string::npos && at.find('7') != std::string::npos,
          "string::at reports the position it was asked for");

    std::vector<int> numbers;
    const std::string reserve = MessageOf([&] { numbers.reserve(numbers.max_size() + 1); });
    Check(reserve.find("vector::reserve") != std::string::npos, "vector::reserve reports itself");

    bool badAlloc = false;
    try {
        std::vector<char> huge(static_cast<std::size_t>(-1) / 2);
    } catch (const std::bad_alloc&) {
        badAlloc = true;
    } catch (const std::exception& error) {
        std::printf("  %s\n", error.what());
    }
    Check(badAlloc, "an allocation that cannot be had throws std::bad_alloc");

    const bool firstThrew = !MessageOf([] { (void)MadeOnce(); }).empty();
    const Made* second = &MadeOnce();
    const Made* third = &MadeOnce();
    Check(firstThrew && second == third && constructions == 2,
          "a function-local static is made again after its constructor threw, then only once");

    const DWORD terminated = ExitCodeOfATerminatedRun();
    std::printf("  exit code of the terminated run: %lu\n", terminated);
    Check(terminated == 3, "an exception out of a noexcept function ends the program with code 3");
    return failures;
}

// A test program that passes its one test and then crashes as it ends: a function-local static,
// made by the test, whose destructor writes through a null pointer. The runner of the tests
// under Wine must fail it; it is run by the runner's own test, never as a test of its own.
#include <gtest/gtest.h>

namespace {

struct TWritesThroughNullAtExit {
    int* volatile target = nullptr;
    ~TWritesThroughNullAtExit() { *target = 1; }
};

void MakeTheStatic()
{
    static TWritesThroughNullAtExit crashesAtExit;
}

} // namespace

TEST(CrashAtExit, PassesAndLeavesAStaticThatCrashesAtExit)
{
    MakeTheStatic();
    SUCCEED();
}

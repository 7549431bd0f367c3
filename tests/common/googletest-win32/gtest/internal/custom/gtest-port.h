// GoogleTest's own place for a build's adjustments, taken in the Windows build before the
// copy in GoogleTest's sources (which is empty). The Windows build's thread model has no
// std::mutex or std::condition_variable, which GoogleTest's Notification is made of; GoogleTest
// needs it only to start threads of its own, and no test here starts one. Its other parts for
// threads stand on Windows' own critical sections and stay as they are.
#ifndef KNOBELWIX_GTEST_CUSTOM_PORT_H
#define KNOBELWIX_GTEST_CUSTOM_PORT_H

#include <atomic>

#define GTEST_HAS_NOTIFICATION_ 1

namespace testing::internal {

class Notification {
public:
    Notification() = default;
    Notification(const Notification&) = delete;
    Notification& operator=(const Notification&) = delete;

    void Notify() { m_notified.store(true, std::memory_order_release); }
    void WaitForNotification()
    {
        while (!m_notified.load(std::memory_order_acquire)) {
        }
    }

private:
    std::atomic<bool> m_notified{false};
};

} // namespace testing::internal

#endif

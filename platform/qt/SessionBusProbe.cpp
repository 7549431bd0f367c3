#include "SessionBusProbe.h"

#include <QList>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// The socket of a local bus address: its name, and whether it lies in the abstract namespace.
struct TLocalSocket {
    QByteArray name;
    bool abstract = false;
};

// An address value with its %XX escapes resolved.
QByteArray Unescaped(const QByteArray& value)
{
    return QByteArray::fromPercentEncoding(value);
}

// The first local socket that an address (entries separated by ";", each "transport:key=value,
// ...") names; nothing when its first entry is not a local one.
std::optional<TLocalSocket> LocalSocketOf(const QByteArray& address, const QByteArray& runtimeDir)
{
    const QByteArray entry = address.split(';').value(0);
    if (!entry.startsWith("unix:"))
        return std::nullopt;
    for (const QByteArray& pair : entry.mid(5).split(',')) {
        const qsizetype equals = pair.indexOf('=');
        if (equals < 0)
            continue;
        const QByteArray key = pair.left(equals);
        const QByteArray value = Unescaped(pair.mid(equals + 1));
        if (key == "path")
            return TLocalSocket{value, false};
        if (key == "abstract")
            return TLocalSocket{value, true};
        if (key == "runtime" && value == "yes" && !runtimeDir.isEmpty())
            return TLocalSocket{runtimeDir + "/bus", false};
    }
    return std::nullopt;
}

// Waits for the socket to become ready for `events` until the deadline; whether it did.
bool ReadyBefore(int socket, short events, std::chrono::steady_clock::time_point deadline)
{
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd ready{socket, events, 0};
        const int found = poll(&ready, 1, static_cast<int>(left.count()));
        if (found > 0)
            return true;
        if (found < 0 && errno != EINTR)
            return false;
    }
}

bool Answers(const TLocalSocket& bus, std::chrono::milliseconds limit)
{
    sockaddr_un place{};
    place.sun_family = AF_UNIX;
    const std::size_t offset = bus.abstract ? 1 : 0;
    if (bus.name.isEmpty() ||
        offset + static_cast<std::size_t>(bus.name.size()) >= sizeof(place.sun_path))
        return true; // not a socket the probe can reach; libdbus will tell
    std::memcpy(place.sun_path + offset, bus.name.constData(), bus.name.size());
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset +
                                               static_cast<std::size_t>(bus.name.size()));

    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return true;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    bool answered = false;
    const bool connected = connect(socket, reinterpret_cast<const sockaddr*>(&place), length) == 0;
    if (!connected && errno == EAGAIN) {
        // A bus that takes no more connections: libdbus would wait for room.
        answered = false;
    } else if (connected || (errno == EINPROGRESS && ReadyBefore(socket, POLLOUT, deadline))) {
        // A NUL, then an AUTH without a mechanism, to which a bus replies at once with the
        // mechanisms it offers. Nothing is authenticated, and the probe hangs up.
        static const char kGreeting[] = "\0AUTH\r\n";
        const ssize_t sent = send(socket, kGreeting, sizeof kGreeting - 1, MSG_NOSIGNAL);
        char reply[64];
        answered = sent == static_cast<ssize_t>(sizeof kGreeting - 1) &&
                   ReadyBefore(socket, POLLIN, deadline) &&
                   recv(socket, reply, sizeof reply, 0) > 0;
    } else {
        // Nobody listens there: libdbus fails at once and without waiting.
        answered = true;
    }
    close(socket);
    return answered;
}

} // namespace

bool SessionBusAnswers(const QByteArray& address, const QByteArray& runtimeDir,
                       std::chrono::milliseconds limit)
{
    if (const std::optional<TLocalSocket> bus = LocalSocketOf(address, runtimeDir))
        return Answers(*bus, limit);
    return true;
}

#include "WaylandDisplay.h"

#include <QGuiApplication>
#include <QString>

#ifdef KNOBELWIX_WAYLAND_CLIENT
#include <chrono>
#include <cstring>
#include <poll.h>
#include <wayland-client.h>

namespace {

// How long a compositor may take to answer before it counts as there.
constexpr std::chrono::milliseconds kAnswerLimit{300};

} // namespace
#endif

bool OnWayland()
{
    return qGuiApp && QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

bool CompositorDecorates()
{
#ifdef KNOBELWIX_WAYLAND_CLIENT
    wl_display* display = wl_display_connect(nullptr);
    if (!display)
        return true;
    bool offered = false;
    static const wl_registry_listener listener{
        [](void* data, wl_registry*, uint32_t, const char* interface, uint32_t) {
            if (std::strcmp(interface, "zxdg_decoration_manager_v1") == 0)
                *static_cast<bool*>(data) = true;
        },
        [](void*, wl_registry*, uint32_t) {
        }};
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &listener, &offered);
    wl_display_roundtrip(display);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return offered;
#else
    return true;
#endif
}

bool CompositorGone()
{
#ifdef KNOBELWIX_WAYLAND_CLIENT
    if (!OnWayland())
        return false;
    wl_display* display = wl_display_connect(nullptr);
    if (!display)
        return true;
    // A compositor that is ending may still take a connection for a moment before its socket
    // closes; whether it answers a request tells. One that does not answer in time may hang,
    // but has not gone.
    wl_callback* answer = wl_display_sync(display);
    bool gone = wl_display_flush(display) < 0;
    if (!gone) {
        pollfd readable{wl_display_get_fd(display), POLLIN, 0};
        if (poll(&readable, 1, static_cast<int>(kAnswerLimit.count())) > 0)
            gone = wl_display_dispatch(display) < 0;
    }
    wl_callback_destroy(answer);
    wl_display_disconnect(display);
    return gone;
#else
    return false;
#endif
}

/*
 * Talks to the X server and its window manager directly, over Qt's own xcb connection, for things
 * done here without Qt: frame extents before a window is mapped, the icon name, the resize handle,
 * and focus where no window manager runs. The public functions first ask Connection() and fall
 * back to a neutral result or do nothing when there is none, so callers may use them on other
 * window systems too. Properties are read through Cardinals, which turns a missing or mistyped
 * property into an empty list.
 */
#include "X11Window.h"

#include <QGuiApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#if QT_CONFIG(xcb) && __has_include(<xcb/xcb.h>)
#define KNOBELWIX_X11 1
#include <xcb/xcb.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#ifdef KNOBELWIX_X11
namespace {

// How long the window manager may take to answer a request for the frame's extents.
constexpr std::chrono::milliseconds kFrameExtentsWait{500};
constexpr std::chrono::milliseconds kPollInterval{2};

struct FreeReply {
    // xcb allocates replies with malloc, so they have to be released with free, not delete.
    void operator()(void* reply) const { std::free(reply); }
};
template <class Reply> using ReplyPtr = std::unique_ptr<Reply, FreeReply>;

xcb_connection_t* Connection()
{
    // Null before the application object exists and when Qt runs on another platform, such as
    // Wayland.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    // The 0 lets the server create an atom it does not know yet, so XCB_ATOM_NONE comes back only
    // when the request itself fails.
    const ReplyPtr<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

xcb_window_t RootOf(xcb_connection_t* connection, xcb_window_t window)
{
    const ReplyPtr<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
    return tree ? tree->root : xcb_window_t(XCB_WINDOW_NONE);
}

// The 32-bit values of a property, or none when the window lacks it.
std::vector<std::uint32_t> Cardinals(xcb_connection_t* connection, xcb_window_t window,
                                     xcb_atom_t property, xcb_atom_t type, std::uint32_t count)
{
    const ReplyPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, type, 0, count), nullptr));
    // A missing property has format 0, and one of another type comes back without its values; both
    // count as absent.
    if (!reply || reply->format != 32 || reply->type != type)
        return {};
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes: 16 bytes make four values.
    return {values, values + xcb_get_property_value_length(reply.get()) / 4};
}

bool WindowManagerSupports(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t what)
{
    // At most 4096 atoms are read; one listed beyond that counts as unsupported.
    const std::vector<std::uint32_t> supported =
        Cardinals(connection, root, Atom(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 4096);
    return std::find(supported.begin(), supported.end(), what) != supported.end();
}

// Whether a window manager that follows the desktop conventions runs: the root names a window
// that names itself as the manager's check window.
bool WindowManagerRuns(xcb_connection_t* connection, xcb_window_t root)
{
    const xcb_atom_t check = Atom(connection, "_NET_SUPPORTING_WM_CHECK");
    const std::vector<std::uint32_t> named = Cardinals(connection, root, check, XCB_ATOM_WINDOW, 1);
    if (named.size() != 1)
        return false;
    // The second look is needed because the root's property can outlast the window manager that
    // set it. The window it names is then gone, or does not name itself.
    const std::vector<std::uint32_t> itself =
        Cardinals(connection, named[0], check, XCB_ATOM_WINDOW, 1);
    return itself.size() == 1 && itself[0] == named[0];
}

std::optional<QMargins> ReadFrameExtents(xcb_connection_t* connection, xcb_window_t window,
                                         xcb_atom_t extents)
{
    // The property's order differs from that of QMargins, which takes left, top, right, bottom:
    // the values 1, 2, 24, 3 become QMargins(1, 24, 2, 3).
    const std::vector<std::uint32_t> values =
        Cardinals(connection, window, extents, XCB_ATOM_CARDINAL, 4);
    if (values.size() != 4)
        return std::nullopt;
    // left, right, top, bottom
    return QMargins(int(values[0]), int(values[2]), int(values[1]), int(values[3]));
}

} // namespace
#endif

bool OnX11()
{
#ifdef KNOBELWIX_X11
    return Connection() != nullptr;
#else
    return false;
#endif
}

bool X11ConnectionBroken()
{
#ifdef KNOBELWIX_X11
    xcb_connection_t* connection = Connection();
    // False without an X11 connection: there is then nothing that could have broken.
    return connection && xcb_connection_has_error(connection) != 0;
#else
    return false;
#endif
}

std::optional<QMargins> FrameExtentsBeforeMapping(QWidget& window)
{
#ifdef KNOBELWIX_X11
    xcb_connection_t* connection = Connection();
    if (!connection)
        return std::nullopt;
    // winId() creates the native window if there is none yet, so the property has a window to sit
    // on before the first showing.
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_window_t root = RootOf(connection, id);
    const xcb_atom_t extents = Atom(connection, "_NET_FRAME_EXTENTS");
    const xcb_atom_t request = Atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    // A window manager that does not list the request would leave it unanswered, and the loop
    // below would wait its full time for nothing.
    if (root == XCB_WINDOW_NONE || !WindowManagerSupports(connection, root, request))
        return std::nullopt;
    // Extents that are already set spare the request and the wait.
    if (auto known = ReadFrameExtents(connection, id, extents))
        return known;

    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = request;
    // Goes to the root window, with the event masks by which a window manager receives requests
    // from clients.
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
    // The answer is a property on our window; Qt's event queue is left alone, so it is polled.
    const auto deadline = std::chrono::steady_clock::now() + kFrameExtentsWait;
    while (std::chrono::steady_clock::now() < deadline) {
        // Each try is a round trip to the server. The calling thread is blocked meanwhile, for
        // about half a second at worst.
        if (auto answered = ReadFrameExtents(connection, id, extents))
            return answered;
        std::this_thread::sleep_for(kPollInterval);
    }
#else
    (void)window;
#endif
    // Also reached when the deadline passes without an answer, so callers must cope with unknown
    // extents.
    return std::nullopt;
}

void SetIconName(QWidget& window, const QString& name)
{
    // Without an X11 connection this is all that happens.
    window.setWindowIconText(name);
#ifdef KNOBELWIX_X11
    xcb_connection_t* connection = Connection();
    if (!connection)
        return;
    // WM_ICON_NAME is Latin-1 text (STRING); a name beyond Latin-1 goes as UTF8_STRING, which
    // window managers read there too.
    const bool latin1 =
        std::all_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 256; });
    // One character beyond Latin-1 switches the whole name: "ü" alone is sent as one byte, while
    // with "€" in the name the "ü" takes two.
    const QByteArray bytes = latin1 ? name.toLatin1() : name.toUtf8();
    const xcb_atom_t type = latin1 ? xcb_atom_t(XCB_ATOM_STRING) : Atom(connection, "UTF8_STRING");
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE,
                        static_cast<xcb_window_t>(window.winId()), XCB_ATOM_WM_ICON_NAME, type, 8,
                        static_cast<std::uint32_t>(bytes.size()), bytes.constData());
    xcb_flush(connection);
#endif
}

void HideResizeHandle(QWidget& window)
{
#ifdef KNOBELWIX_X11
    xcb_connection_t* connection = Connection();
    if (!connection)
        return;
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_atom_t motif = Atom(connection, "_MOTIF_WM_HINTS");
    std::vector<std::uint32_t> hints = Cardinals(connection, id, motif, motif, 5);
    constexpr std::uint32_t kDecorationsGiven = 1u << 1;
    constexpr std::uint32_t kDecorAll = 1u << 0;
    constexpr std::uint32_t kDecorResizeHandle = 1u << 2;
    // Only a complete set of hints with explicit decorations is changed. With kDecorAll set, the
    // other bits name the decorations to leave out, so clearing the handle's bit would not hide
    // it.
    if (hints.size() != 5 || !(hints[0] & kDecorationsGiven) || (hints[2] & kDecorAll))
        return;
    // Decorations of 14 (2 + 4 + 8) become 10; the other hints are written back as they were read.
    hints[2] &= ~kDecorResizeHandle;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, motif, motif, 32, 5, hints.data());
    xcb_flush(connection);
#else
    (void)window;
#endif
}

void TakeFocusWithoutWindowManager(QWidget& window)
{
#ifdef KNOBELWIX_X11
    xcb_connection_t* connection = Connection();
    if (!connection)
        return;
    const xcb_window_t root = RootOf(connection, static_cast<xcb_window_t>(window.winId()));
    // A running window manager decides about the focus itself, so the window is activated only
    // where none is found.
    if (root == XCB_WINDOW_NONE || WindowManagerRuns(connection, root))
        return;
    // Qt sets the input focus itself where no window manager takes the request; a window not
    // yet mapped takes it once it is.
    window.activateWindow();
#else
    (void)window;
#endif
}

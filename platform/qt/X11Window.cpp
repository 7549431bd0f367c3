#include "X11Window.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#if QT_CONFIG(xcb) && __has_include(<xcb/xcb.h>)
#define KNOBELWIX_X11 1
#include <xcb/xcb.h>
#endif

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#ifdef KNOBELWIX_X11
namespace {

// How long the window manager may take to answer a request for the frame's extents.
constexpr std::chrono::milliseconds kFrameExtentsWait{500};
// Each look is a round trip to the server, which takes about a tenth of a millisecond.
constexpr std::chrono::microseconds kPollInterval{250};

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

// The atoms the program names, interned together in one round trip the first time one is needed.
enum class TAtom {
    Supported,
    SupportingWmCheck,
    FrameExtents,
    RequestFrameExtents,
    MotifWmHints,
    Utf8String,
};
constexpr std::array kAtomNames{"_NET_SUPPORTED",     "_NET_SUPPORTING_WM_CHECK",
                                "_NET_FRAME_EXTENTS", "_NET_REQUEST_FRAME_EXTENTS",
                                "_MOTIF_WM_HINTS",    "UTF8_STRING"};

xcb_atom_t Atom(xcb_connection_t* connection, TAtom which)
{
    static xcb_connection_t* internedFor = nullptr;
    static std::array<xcb_atom_t, kAtomNames.size()> atoms{};
    if (internedFor != connection) {
        std::array<xcb_intern_atom_cookie_t, kAtomNames.size()> asked{};
        for (std::size_t i = 0; i < kAtomNames.size(); ++i)
            asked[i] = xcb_intern_atom(connection, 0,
                                       static_cast<std::uint16_t>(std::strlen(kAtomNames[i])),
                                       kAtomNames[i]);
        for (std::size_t i = 0; i < kAtomNames.size(); ++i) {
            const ReplyPtr<xcb_intern_atom_reply_t> reply(
                xcb_intern_atom_reply(connection, asked[i], nullptr));
            atoms[i] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        }
        internedFor = connection;
    }
    return atoms[static_cast<std::size_t>(which)];
}

xcb_window_t RootOf(xcb_connection_t* connection, xcb_window_t window)
{
    // A display with one screen, as nearly every one is, names its root in the connection's
    // setup; on others the server is asked.
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    if (screens.rem == 1)
        return screens.data->root;
    const ReplyPtr<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
    return tree ? tree->root : xcb_window_t(XCB_WINDOW_NONE);
}

// A window of the program's on the X display, with the connection and the root it stands in.
struct TX11Window {
    xcb_connection_t* connection;
    xcb_window_t id;
    xcb_window_t root;
};

// The window on the X display; none off X11, or where its root is not known.
std::optional<TX11Window> X11WindowOf(QWidget& window)
{
    xcb_connection_t* connection = Connection();
    if (!connection)
        return std::nullopt;
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_window_t root = RootOf(connection, id);
    if (root == XCB_WINDOW_NONE)
        return std::nullopt;
    return TX11Window{connection, id, root};
}

// A read of a window's property, as the server is asked for it.
struct TPropertyRead {
    xcb_window_t window;
    xcb_atom_t property;
    xcb_atom_t type;
    std::uint32_t count;
    auto operator<=>(const TPropertyRead&) const = default;
};

// The reads sent ahead of their use (ReadAhead), whose answers have not been taken yet.
std::map<TPropertyRead, xcb_get_property_cookie_t>& ReadsAhead()
{
    static std::map<TPropertyRead, xcb_get_property_cookie_t> sent;
    return sent;
}

// Sends a read of a property now, so that Cardinals later finds its answer there instead of
// waiting a round trip for it; the answer tells the property as it was when it was sent. A read of
// the same sent before and not taken is dropped, so no answer is older than the last ask.
void ReadAhead(xcb_connection_t* connection, const TPropertyRead& read)
{
    const xcb_get_property_cookie_t sent =
        xcb_get_property(connection, 0, read.window, read.property, read.type, 0, read.count);
    if (const auto [before, fresh] = ReadsAhead().try_emplace(read, sent); !fresh) {
        xcb_discard_reply(connection, before->second.sequence);
        before->second = sent;
    }
}

// The 32-bit values of a property, or none when the window lacks it.
std::vector<std::uint32_t> Cardinals(xcb_connection_t* connection, const TPropertyRead& read)
{
    const auto ahead = ReadsAhead().extract(read);
    const xcb_get_property_cookie_t asked =
        ahead
            ? ahead.mapped()
            : xcb_get_property(connection, 0, read.window, read.property, read.type, 0, read.count);
    const ReplyPtr<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection, asked, nullptr));
    if (!reply || reply->format != 32 || reply->type != read.type)
        return {};
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    return {values, values + xcb_get_property_value_length(reply.get()) / 4};
}

TPropertyRead SupportedRead(xcb_connection_t* connection, xcb_window_t root)
{
    return {root, Atom(connection, TAtom::Supported), XCB_ATOM_ATOM, 4096};
}

TPropertyRead CheckWindowRead(xcb_connection_t* connection, xcb_window_t window)
{
    return {window, Atom(connection, TAtom::SupportingWmCheck), XCB_ATOM_WINDOW, 1};
}

bool WindowManagerSupports(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t what)
{
    const std::vector<std::uint32_t> supported =
        Cardinals(connection, SupportedRead(connection, root));
    return std::find(supported.begin(), supported.end(), what) != supported.end();
}

// Whether a window manager that follows the desktop conventions runs: the root names a window
// that names itself as the manager's check window.
bool WindowManagerRuns(xcb_connection_t* connection, xcb_window_t root)
{
    const std::vector<std::uint32_t> named =
        Cardinals(connection, CheckWindowRead(connection, root));
    if (named.size() != 1)
        return false;
    const std::vector<std::uint32_t> itself =
        Cardinals(connection, CheckWindowRead(connection, named[0]));
    return itself.size() == 1 && itself[0] == named[0];
}

std::optional<QMargins> ReadFrameExtents(xcb_connection_t* connection, xcb_window_t window,
                                         xcb_atom_t extents)
{
    const std::vector<std::uint32_t> values =
        Cardinals(connection, {window, extents, XCB_ATOM_CARDINAL, 4});
    if (values.size() != 4)
        return std::nullopt;
    // left, right, top, bottom
    return QMargins(int(values[0]), int(values[2]), int(values[1]), int(values[3]));
}

// The frame the window manager told last for any of the program's windows, in device pixels.
std::optional<QMargins> lastFrameTold;

QMargins InQtPixels(QMargins device, const QWidget& window)
{
    const qreal ratio = window.devicePixelRatioF();
    return QMargins(qRound(device.left() / ratio), qRound(device.top() / ratio),
                    qRound(device.right() / ratio), qRound(device.bottom() / ratio));
}

std::optional<QMargins> RememberedFrameExtents(xcb_connection_t* connection, xcb_window_t window,
                                               xcb_atom_t extents)
{
    std::optional<QMargins> told = ReadFrameExtents(connection, window, extents);
    if (told)
        lastFrameTold = told;
    return told;
}

// Looks at the X events before Qt does for the window manager's news of one window's frame.
class TFrameExtentsWatch : public QObject, public QAbstractNativeEventFilter {
public:
    TFrameExtentsWatch(QWidget& window, std::function<void(QMargins)> told)
        : QObject(&window), m_widget(window), m_connection(Connection()),
          m_window(static_cast<xcb_window_t>(window.winId())),
          m_extents(Atom(m_connection, TAtom::FrameExtents)), m_told(std::move(told))
    {
        qGuiApp->installNativeEventFilter(this);
    }

    ~TFrameExtentsWatch() override { qGuiApp->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* change = static_cast<const xcb_property_notify_event_t*>(message);
        if (change->window != m_window || change->atom != m_extents ||
            change->state != XCB_PROPERTY_NEW_VALUE)
            return false;
        if (const std::optional<QMargins> frame =
                RememberedFrameExtents(m_connection, m_window, m_extents)) {
            // Acted on once Qt has taken the event in, not from within its dispatch.
            QMetaObject::invokeMethod(
                this, [this, frame = *frame] { m_told(InQtPixels(frame, m_widget)); },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    const QWidget& m_widget;
    xcb_connection_t* m_connection;
    xcb_window_t m_window;
    xcb_atom_t m_extents;
    std::function<void(QMargins)> m_told;
};

// When the program's windows asked the window manager for their frames, by window: the answer
// is waited for from then on, so a request sent early keeps the wait short.
std::map<xcb_window_t, std::chrono::steady_clock::time_point>& FramesAsked()
{
    static std::map<xcb_window_t, std::chrono::steady_clock::time_point> asked;
    return asked;
}

// Asks the window manager for the window's frame, once. A window manager that does not offer
// that leaves the request unread; whether it does is looked up only when the answer is waited for.
void AskForFrame(xcb_connection_t* connection, xcb_window_t id, xcb_window_t root)
{
    if (FramesAsked().count(id))
        return;
    ReadAhead(connection, SupportedRead(connection, root));
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = Atom(connection, TAtom::RequestFrameExtents);
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
    FramesAsked().emplace(id, std::chrono::steady_clock::now());
}

std::optional<QMargins> FrameExtentsBeforeMappingInDevicePixels(QWidget& widget)
{
    const std::optional<TX11Window> window = X11WindowOf(widget);
    if (!window)
        return std::nullopt;
    const auto [connection, id, root] = *window;
    const xcb_atom_t extents = Atom(connection, TAtom::FrameExtents);
    if (auto known = RememberedFrameExtents(connection, id, extents)) {
        FramesAsked().erase(id);
        return known;
    }
    AskForFrame(connection, id, root);
    if (!WindowManagerSupports(connection, root, Atom(connection, TAtom::RequestFrameExtents))) {
        FramesAsked().erase(id);
        return lastFrameTold;
    }
    // The answer is a property on our window; Qt's event queue is left alone, so it is polled.
    const auto deadline = FramesAsked().at(id) + kFrameExtentsWait;
    std::optional<QMargins> answered;
    while (!(answered = RememberedFrameExtents(connection, id, extents)) &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(kPollInterval);
    FramesAsked().erase(id);
    return answered;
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

void AskAboutWindowManager(QWidget& window)
{
#ifdef KNOBELWIX_X11
    const std::optional<TX11Window> x11 = X11WindowOf(window);
    if (!x11)
        return;
    // The check window that the root names is asked about in turn, once the root has told it.
    // (What the window manager offers is read ahead with the request for the frame.)
    const TPropertyRead rootCheck = CheckWindowRead(x11->connection, x11->root);
    const std::vector<std::uint32_t> named = Cardinals(x11->connection, rootCheck);
    if (named.size() == 1) {
        ReadAhead(x11->connection, CheckWindowRead(x11->connection, named[0]));
        // WindowManagerRuns reads the root's answer again when the window shows.
        ReadAhead(x11->connection, rootCheck);
    }
#else
    (void)window;
#endif
}

void AskForFrameExtents(QWidget& window)
{
#ifdef KNOBELWIX_X11
    if (const std::optional<TX11Window> x11 = X11WindowOf(window))
        AskForFrame(x11->connection, x11->id, x11->root);
#else
    (void)window;
#endif
}

std::optional<QMargins> FrameExtentsBeforeMapping(QWidget& window)
{
#ifdef KNOBELWIX_X11
    const std::optional<QMargins> device = FrameExtentsBeforeMappingInDevicePixels(window);
    if (device)
        return InQtPixels(*device, window);
#else
    (void)window;
#endif
    return std::nullopt;
}

QObject* WatchFrameExtents(QWidget& window, std::function<void(QMargins)> told)
{
#ifdef KNOBELWIX_X11
    if (!Connection())
        return nullptr;
    return new TFrameExtentsWatch(window, std::move(told));
#else
    (void)window;
    (void)told;
    return nullptr;
#endif
}

void SetIconName(QWidget& window, const QString& name)
{
    window.setWindowIconText(name);
#ifdef KNOBELWIX_X11
    xcb_connection_t* connection = Connection();
    if (!connection)
        return;
    // WM_ICON_NAME is Latin-1 text (STRING); a name beyond Latin-1 goes as UTF8_STRING, which
    // window managers read there too.
    const bool latin1 =
        std::all_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 256; });
    const QByteArray bytes = latin1 ? name.toLatin1() : name.toUtf8();
    const xcb_atom_t type =
        latin1 ? xcb_atom_t(XCB_ATOM_STRING) : Atom(connection, TAtom::Utf8String);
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
    const xcb_atom_t motif = Atom(connection, TAtom::MotifWmHints);
    std::vector<std::uint32_t> hints = Cardinals(connection, {id, motif, motif, 5});
    constexpr std::uint32_t kDecorationsGiven = 1u << 1;
    constexpr std::uint32_t kDecorAll = 1u << 0;
    constexpr std::uint32_t kDecorResizeHandle = 1u << 2;
    if (hints.size() != 5 || !(hints[0] & kDecorationsGiven) || (hints[2] & kDecorAll))
        return;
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
    const std::optional<TX11Window> x11 = X11WindowOf(window);
    if (!x11 || WindowManagerRuns(x11->connection, x11->root))
        return;
    // Qt sets the input focus itself where no window manager takes the request; a window not
    // yet mapped takes it once it is.
    window.activateWindow();
#else
    (void)window;
#endif
}

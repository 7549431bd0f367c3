#pragma once

#include <QMargins>
#include <QString>
#include <functional>
#include <optional>

class QObject;
class QWidget;

// What a client can tell an X11 window manager, or ask it, beyond what Qt passes on. Every
// function does nothing (or returns nothing) on other window systems, such as Wayland, where
// the compositor places and names windows itself.

// Whether the application runs on an X11 display.
bool OnX11();

// Whether the application's connection to its X11 display has broken (the server ended, the
// connection was cut); false on other window systems.
bool X11ConnectionBroken();

// The frame that the window manager puts around the window, in Qt's pixels, before the window
// is mapped: asked for with _NET_REQUEST_FRAME_EXTENTS and read from _NET_FRAME_EXTENTS once the
// window manager has answered (it is given a moment). A window manager that does not offer it
// (KWin) tells the frame only once it has framed the window; then the frame of the program's
// window it framed last stands in, as the likeliest. Nothing before any frame is known.
std::optional<QMargins> FrameExtentsBeforeMapping(QWidget& window);
// Asks now, for one round trip to the server, what the window's first showing asks about the
// window manager (whether one runs), so that the answers are there by then instead of each
// costing the showing a round trip.
void AskAboutWindowManager(QWidget& window);
// Asks the window manager for the window's frame now, without waiting for the answer, which
// FrameExtentsBeforeMapping then finds or waits for only what is left of its moment. The window's
// decorations must be settled: an answer to other hints would be stale.
void AskForFrameExtents(QWidget& window);

// Calls `told` with the frame's extents, in Qt's pixels, each time the window manager tells
// them anew for the window (_NET_FRAME_EXTENTS), until the returned watch is deleted; the watch is
// the window's child and ends with it. Nothing is watched (and nullptr returned) off X11.
QObject* WatchFrameExtents(QWidget& window, std::function<void(QMargins)> told);

// Sets the window's icon name (WM_ICON_NAME; Qt sets _NET_WM_ICON_NAME itself from the widget's
// icon text), which a window list shows for the window, above all while it is minimised.
void SetIconName(QWidget& window, const QString& name);

// Leaves out the resize handle of the frame: the window manager may still change the window's
// size (to maximise it), but shows no grips for dragging it.
void HideResizeHandle(QWidget& window);

// Gives the window the keyboard focus when no window manager runs (a bare X server, as in kiosk
// sessions), where nobody else would: without it the window takes typed keys only while the
// pointer is over it and is never the active window, so access keys do nothing. Call it when
// the window shows; with a window manager it does nothing.
void TakeFocusWithoutWindowManager(QWidget& window);

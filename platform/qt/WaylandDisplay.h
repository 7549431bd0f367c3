#pragma once

// What a client can ask a Wayland compositor beyond what Qt passes on, over a connection of the
// program's own (Qt does not tell its own). Every function answers as if nothing were known on
// other window systems, and where the program is built without the Wayland client library.

// Whether the application runs on a Wayland compositor.
bool OnWayland();

// Whether the compositor offers to draw the windows' decorations (xdg-decoration), which Qt then
// asks for; true where nothing is known, so that Qt's own choice stands.
bool CompositorDecorates();

// Whether the compositor the application runs on can no longer be reached: a new connection to
// it fails, as it does once the compositor has ended, or breaks on its first request, as it does
// while the compositor ends. False off Wayland.
bool CompositorGone();

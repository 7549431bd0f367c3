#pragma once

// The geometry every part of the platform speaks in: pixels, the origin at the top left.

struct TSize {
    int width, height;
};

struct TPoint {
    int x, y;
};

// Left and top are relative to the parent's client area; for a form they are its design position
// on the screen and width and height are its client size.
struct TBounds {
    int left, top, width, height;
};

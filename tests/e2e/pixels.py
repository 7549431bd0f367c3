"""Reading what the screen shows: pixels of a capture, runs of ink, a title bar's caption.

Standard library only; an image is (width, height, RGB bytes) as XSession.window_pixels gives it.
"""


class Image:
    def __init__(self, captured):
        self.width, self.height, self.rgb = captured

    def pixel(self, x, y):
        offset = 3 * (y * self.width + x)
        return tuple(self.rgb[offset:offset + 3])

    def block(self, left, top, width, height):
        """The RGB bytes of a rectangle, row by row, for comparing two captures."""
        return b"".join(self.rgb[3 * (y * self.width + left):3 * (y * self.width + left + width)]
                        for y in range(top, top + height))


def is_ink(colour, darker_than=110):
    """Text drawn in the window-text colour: every channel dark."""
    return max(colour) < darker_than


def differs(colour, background, by=40):
    return sum(abs(a - b) for a, b in zip(colour, background)) > by


def column_runs(columns):
    """Runs of consecutive column numbers, as (first, last) pairs."""
    runs = []
    for column in sorted(columns):
        if runs and column == runs[-1][1] + 1:
            runs[-1][1] = column
        else:
            runs.append([column, column])
    return [tuple(run) for run in runs]


def caption_is_elided(image, frame, title_height, buttons=3):
    """Whether the window manager cut the caption short with an ellipsis.

    frame is (left, top, width, height) on the screen. In the title bar the caption's letters,
    the window icon and the buttons are the bright shapes; the caption lies between the icon (a
    square at the left) and the buttons (the last shapes at the right). An elided caption ends in
    three dots: shapes no more than two pixels high."""
    left, top, width, _ = frame
    rows = range(top + 1, top + title_height - 1)
    shapes = {}
    for x in range(left + 1, left + width - 1):
        inked = [y for y in rows if sum(image.pixel(x, y)) > 650]
        if inked:
            shapes[x] = inked
    runs = column_runs(shapes)
    text = [run for run in runs[:-buttons] if run[0] >= left + title_height]
    if len(text) < 3:
        return True  # nothing but an ellipsis, or not even that
    for first, last in text[-3:]:
        heights = [max(shapes[x]) - min(shapes[x]) + 1 for x in range(first, last + 1)]
        if max(heights) > 2 or last - first > 2:
            return False
    return True

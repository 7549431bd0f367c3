"""Which icon a box shows, told by its colours in the top left corner, where a box's icon
stands above the button: the error icon is red, the information icon blue (its letter, or its
disc); a box without an icon has its text there, in black on the button face."""

CORNER = 72  # pixels each way: the icon of 32 (or at a higher density more) and its margin
BUTTON_ROWS = 40  # the box's last rows: its button, whose focus frame may be blue, and margin
ENOUGH = 20  # pixels of the icon's colour: more than any anti-aliasing of black text gives


def icon_of(width, height, rgb):
    red = blue = 0
    for y in range(min(height - BUTTON_ROWS, CORNER)):
        row = y * width * 3
        for x in range(min(width, CORNER)):
            r, g, b = rgb[row + 3 * x:row + 3 * x + 3]
            if r >= 160 and g <= 96 and b <= 96:
                red += 1
            elif b >= 150 and b >= r + 60 and b >= g + 30:
                blue += 1
    if red >= ENOUGH and red >= blue:
        return "error"
    if blue >= ENOUGH:
        return "information"
    return None

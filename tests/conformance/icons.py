"""Which icon a box shows, told by its colours in the top left corner, where a box's icon
stands: the error icon is red, the information icon's letter pure blue; a box without an icon
has its text there, in black on the button face, and perhaps its button's frame in a greyish
blue."""

CORNER = 72  # pixels each way: the icon of 32 (or at a higher density more) and its margin
ENOUGH = 20  # pixels of the icon's colour: more than any anti-aliasing of black text gives


def icon_of(width, height, rgb):
    red = blue = 0
    for y in range(min(height, CORNER)):
        row = y * width * 3
        for x in range(min(width, CORNER)):
            r, g, b = rgb[row + 3 * x:row + 3 * x + 3]
            if r >= 160 and g <= 96 and b <= 96:
                red += 1
            elif b >= 170 and r <= 60 and g <= 60:
                blue += 1
    if red >= ENOUGH and red >= blue:
        return "error"
    if blue >= ENOUGH:
        return "information"
    return None

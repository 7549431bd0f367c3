#pragma once

class QWidget;
class TControl;
class TForm;
class TNativeControl;
struct TControlDescription;

// The widget of a control of the description's class, below `parent`.
TNativeControl& NewControlWidget(const TControlDescription& description, QWidget* parent);

// Shows the layout on the controls' widgets: each one's name, bounds, caption, font, colour,
// kind and buddy, and the labels sized to their text. The window itself is left to the other
// jobs.
void ShowLayout(const TForm& form);

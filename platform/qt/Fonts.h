#pragma once

#include "TFormDescription.h"

#include <QFont>
#include <QString>
#include <string_view>

class QWidget;

// Every font the Qt backend shows is decided here: the layouts' fonts with their installed faces,
// the window font that doubles as the application's font, and the system's message font of the
// boxes.

// The stored layouts name the classic Windows fonts, which Linux does not have. DejaVu Sans
// Condensed has the text height of "MS Sans Serif" at every size the layouts use and nearly its
// widths; Liberation Sans is metric-compatible with Arial. Other families stay as they are.
QString InstalledFamilyFor(std::string_view layoutFamily);

// Makes Qt's font matching use the same faces wherever a layout family is named in code, and
// notes the system's message font before any layout font replaces the application's.
void InstallLayoutFonts();

// A layout's font: its installed face, its pixel height (at the stored density) and weight. From
// 15 pixels up, "MS Sans Serif" is narrower for its height than DejaVu Sans Condensed ("Anzahl:"
// takes 43 pixels at 15 where the substitute takes 50), so there the substitute is drawn at three
// quarters of its normal width, which gives the stored widths back; a font scaled later keeps
// that width in proportion.
QFont LayoutFont(const TFontDescription& font);

// Gives a control or form the layout's font, and its colour where the layout gives one.
void SetLayoutFont(QWidget& widget, const TFontDescription& font);

// Gives a widget its own font at another pixel height (scaling to the screen).
void SetFontHeight(QWidget& widget, int pixelHeight);

// Makes the first form's window font the application's font, so that every widget that takes
// no font of its own resolves to a face that is loaded anyway and no other face is opened at
// start-up. Later forms leave it as it is.
void UseAsApplicationFont(const QFont& windowFont);

// The system's message font, which the boxes use whatever the application's font has become.
QFont MessageFont();

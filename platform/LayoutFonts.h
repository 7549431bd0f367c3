#pragma once

#include <QString>

class QFont;

// The stored layouts name the classic Windows fonts, which Linux does not have. DejaVu Sans
// Condensed has the text height of "MS Sans Serif" at every size the layouts use and nearly its
// widths; Liberation Sans is metric-compatible with Arial. Other families stay as they are.
QString InstalledFamilyFor(const QString& layoutFamily);

// Makes Qt's font matching use the same faces wherever a layout family is named in code.
void InstallLayoutFontSubstitutions();

// Narrows a substitute face where the stored layouts' face is narrower at that height, so that
// text keeps the width the layout was made for. Called once the stored height is set; a font
// scaled later keeps its width in proportion.
void FitToLayoutWidths(QFont& font);

#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
#include <string>

// Texts of the program's boxes: a carriage return alone starts a new line (so does a carriage
// return with a line feed), and tabs stand every eight average character widths.

// A box's Windows-1252 text as the box shows it and screen readers read it: each line break as
// "\n", the one that Qt and screen readers know (WithLineBreaks), a NUL as in ShowableText.
QString ShownBoxText(const std::string& text);

// The text as the boxes show, copy and read it out: a NUL, where the clipboard and screen
// readers would end the text, shows as the symbol "\u2400"; everything after it stays.
QString ShowableText(QString text);

// Breaks the text (its lines separated by "\n") into lines no wider than maxWidth pixels, at spaces
// where it can and anywhere inside a word longer than a line, and keeps at most maxLines of them;
// when lines are left out, the last kept line ends in "…". The result separates its lines by "\n".
QString FitBoxText(const QString& text, const QFont& font, int maxWidth, int maxLines);

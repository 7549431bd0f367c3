#include "BoxText.h"

#include "BoxRules.h"
#include "QtText.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <algorithm>

namespace {

const QString kEllipsis = QStringLiteral("\u2026");

// The tab stop distance that the boxes' labels use for this font.
qreal BoxTabDistance(const QFont& font)
{
    return 8 * QFontMetricsF(font).horizontalAdvance(QLatin1Char('x'));
}

// Appends the lines of one paragraph, stopping once there are `limit` lines. Returns whether
// part of the paragraph was not laid out at all.
bool BreakParagraph(QString paragraph, const QFont& font, int maxWidth, qsizetype limit,
                    QStringList& lines)
{
    if (paragraph.isEmpty()) {
        lines << QString();
        return false;
    }
    // No character that a line shows is narrower than a pixel, so what fits into the lines left
    // lies within this many characters; laying out only those keeps a pasted million quick.
    const qsizetype budget = (limit - lines.size()) * (qsizetype{maxWidth} + 1);
    const bool cut = paragraph.size() > budget;
    if (cut) {
        qsizetype end = std::max<qsizetype>(budget, 1);
        if (paragraph.at(end - 1).isHighSurrogate())
            --end;
        paragraph.truncate(end);
    }
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTabStopDistance(BoxTabDistance(font));
    QTextLayout layout(paragraph, font);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid() && lines.size() < limit;
         line = layout.createLine()) {
        line.setLineWidth(maxWidth);
        QString piece = paragraph.mid(line.textStart(), line.textLength());
        // The spaces at which a line breaks belong to no line.
        if (line.textStart() + line.textLength() < paragraph.size())
            while (piece.endsWith(QLatin1Char(' ')))
                piece.chop(1);
        lines << piece;
    }
    layout.endLayout();
    return cut;
}

} // namespace

QString ShownBoxText(const std::string& text)
{
    return ShowableText(FromCp1252(WithLineBreaks(text, "\n")));
}

QString ShowableText(QString text)
{
    text.replace(QChar(u'\0'), QChar(u'\u2400'));
    return text;
}

QString FitBoxText(const QString& text, const QFont& font, int maxWidth, int maxLines)
{
    const qsizetype kept = std::max(maxLines, 1);
    QStringList lines;
    // One line more than fits tells whether anything is left out.
    bool leftOut = false;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        if (lines.size() > kept || leftOut)
            break;
        leftOut = BreakParagraph(paragraph, font, maxWidth, kept + 1, lines);
    }
    if (lines.size() > kept || (leftOut && !lines.isEmpty())) {
        lines.resize(std::min(lines.size(), kept));
        const QFontMetricsF metrics(font);
        QString& last = lines.last();
        while (!last.isEmpty() && metrics.horizontalAdvance(last + kEllipsis) > maxWidth)
            last.chop(1);
        last += kEllipsis;
    }
    return lines.join(QLatin1Char('\n'));
}

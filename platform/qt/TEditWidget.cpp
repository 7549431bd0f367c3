#include "TEditWidget.h"

#include "QtText.h"
#include "TEdit.h"

#include <QFocusEvent>
#include <QTimer>
#include <QValidator>
#include <limits>

namespace {

// Keeps a line break out of the field, as a one-line edit does: of a text pasted, dropped or
// inserted in any other way only what comes before its first line break (CR or LF) goes in, so
// "7", Enter, "abc" pastes "7" and a count copied with its line end pastes the count. Qt's line
// edit would hold the break and show it as a space, so the field would not hold what it shows.
class TFirstLineOnly : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& text, int& cursor) const override
    {
        const qsizetype lineBreak = FirstLineBreak(text);
        if (lineBreak < 0)
            return Acceptable;
        // The field held no line break before, so it came with the text just inserted, which
        // ends at the cursor; the rest of that text goes, the field's own text after it stays.
        if (cursor > lineBreak)
            text.remove(lineBreak, cursor - lineBreak);
        // A change that leaves the cursor elsewhere keeps its first line only.
        if (const qsizetype left = FirstLineBreak(text); left >= 0)
            text.truncate(left);
        cursor = static_cast<int>(lineBreak);
        return Acceptable;
    }

private:
    static qsizetype FirstLineBreak(const QString& text)
    {
        for (qsizetype i = 0; i < text.size(); ++i)
            if (text[i] == QLatin1Char('\r') || text[i] == QLatin1Char('\n'))
                return i;
        return -1;
    }
};

} // namespace

TEditWidget::TEditWidget(QWidget* parent) : QLineEdit(parent)
{
    // The program sets no limit of its own; Qt's default would stop at 32767 characters.
    setMaxLength(std::numeric_limits<int>::max());
    setValidator(new TFirstLineOnly(this));
}

void TEditWidget::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    if (event->reason() == Qt::MouseFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    if (event->reason() != Qt::ActiveWindowFocusReason) {
        SelectWholeText();
        return;
    }
    // The window has the focus back (a box has closed): selected before a screen reader has
    // heard of the focus, the selection would be announced on its own and then again with the
    // field; selected after, it is announced once, as a change in the field just presented.
    QTimer::singleShot(0, this, [this] {
        if (hasFocus())
            SelectWholeText();
    });
}

void TEditWidget::SelectWholeText()
{
    // Selecting anew what is selected already still tells screen readers of a change.
    if (selectionStart() == 0 && selectionLength() == text().size())
        return;
    selectAll();
}

std::string TEdit::Text() const
{
    return ToCp1252(QtWidget(*this).text());
}

TEditWidget& QtWidget(const TEdit& control)
{
    return static_cast<TEditWidget&>(control.Native());
}

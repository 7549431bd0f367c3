/*
 * Serves a line edit to assistive tools through Qt's accessibility interfaces, reading text, caret
 * and selection from the widget at each call, so no copy can go stale. Offsets count the
 * characters of the field's text, and ranges exclude their end. Deleting and inserting both run
 * through replaceText, while whole-value changes go through setText; each of the two refuses a
 * read-only field by itself.
 */
#include "TEditAccessible.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QVariant>

TEditAccessible::TEditAccessible(QLineEdit* edit)
    : TOnScreenAccessible(edit, QAccessible::EditableText)
{}

QLineEdit* TEditAccessible::Edit() const
{
    // The cast holds because the constructor accepts nothing but a QLineEdit.
    return static_cast<QLineEdit*>(widget());
}

QString TEditAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value)
        return Edit()->text();
    return TOnScreenAccessible::text(t);
}

void TEditAccessible::setText(QAccessible::Text t, const QString& text)
{
    if (t != QAccessible::Value) {
        TOnScreenAccessible::setText(t, text);
        return;
    }
    // QLineEdit's own setText also changes a read-only field, so the check has to be made here.
    if (!Edit()->isReadOnly())
        Edit()->setText(text);
}

QAccessible::State TEditAccessible::state() const
{
    QAccessible::State state = TOnScreenAccessible::state();
    state.editable = !Edit()->isReadOnly();
    state.readOnly = Edit()->isReadOnly();
    state.selectableText = true;
    return state;
}

void* TEditAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The caller gets a bare void pointer, so each cast must pick the matching base: with several
    // bases their addresses within the object differ.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return TOnScreenAccessible::interface_cast(type);
}

void TEditAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const
{
    *startOffset = *endOffset = 0;
    // A line edit has at most one selection, index 0; any other index leaves the empty range 0 to
    // 0.
    if (selectionIndex != 0 || !Edit()->hasSelectedText())
        return;
    *startOffset = Edit()->selectionStart();
    *endOffset = Edit()->selectionEnd();
}

int TEditAccessible::selectionCount() const
{
    return Edit()->hasSelectedText() ? 1 : 0;
}

void TEditAccessible::addSelection(int startOffset, int endOffset)
{
    setSelection(0, startOffset, endOffset);
}

void TEditAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        Edit()->deselect();
}

void TEditAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    // QLineEdit wants a length, not an end: offsets 2 to 5 select 3 characters.
    if (selectionIndex == 0)
        Edit()->setSelection(startOffset, endOffset - startOffset);
}

int TEditAccessible::cursorPosition() const
{
    return Edit()->cursorPosition();
}

void TEditAccessible::setCursorPosition(int position)
{
    Edit()->setCursorPosition(position);
}

QString TEditAccessible::text(int startOffset, int endOffset) const
{
    // Reversed offsets must stop here: 3 and 2 would give mid the length -1, which it reads as "up
    // to the end".
    if (startOffset > endOffset)
        return {};
    return Edit()->text().mid(startOffset, endOffset - startOffset);
}

int TEditAccessible::characterCount() const
{
    return static_cast<int>(Edit()->text().size());
}

QRect TEditAccessible::characterRect(int offset) const
{
    // Measured from the caret: the text left of the offset is as wide as the caret moves.
    QLineEdit* edit = Edit();
    const QString shown = edit->text();
    if (offset < 0 || offset >= shown.size())
        return {};
    const QFontMetrics metrics(edit->font());
    const QRect line = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const int caret = line.center().x();
    // With the caret at x 50 after two digits of 10 pixels each, offset 0 lies at 50 - 20 + 0 =
    // 30. Starting from the caret also takes in any scrolling of the text.
    const int left = caret - metrics.horizontalAdvance(shown.left(edit->cursorPosition())) +
                     metrics.horizontalAdvance(shown.left(offset));
    const QRect local(left, line.top(), metrics.horizontalAdvance(shown.at(offset)), line.height());
    return ScreenPixels(*edit, QRect(edit->mapToGlobal(local.topLeft()), local.size()));
}

int TEditAccessible::offsetAtPoint(const QPoint& point) const
{
    return Edit()->cursorPositionAt(Edit()->mapFromGlobal(IndependentPixels(*Edit(), point)));
}

void TEditAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    // The end comes first, so that the start is in view last; the caret stays there and a
    // selection is lost.
    Edit()->setCursorPosition(endIndex);
    Edit()->setCursorPosition(startIndex);
}

QString TEditAccessible::attributes(int offset, int* startOffset, int* endOffset) const
{
    // The field has one font and colour throughout: one run, and no attributes of its own.
    const int count = characterCount();
    // The offset just past the last character is valid, as the caret can stand there: "12" accepts
    // 0 to 2.
    if (offset < 0 || offset > count) {
        *startOffset = *endOffset = -1;
        return {};
    }
    *startOffset = 0;
    *endOffset = count;
    return {};
}

void TEditAccessible::deleteText(int startOffset, int endOffset)
{
    replaceText(startOffset, endOffset, QString());
}

void TEditAccessible::insertText(int offset, const QString& text)
{
    replaceText(offset, offset, text);
}

void TEditAccessible::replaceText(int startOffset, int endOffset, const QString& text)
{
    QLineEdit* edit = Edit();
    if (edit->isReadOnly() || startOffset < 0 || endOffset < startOffset)
        return;
    // Insert replaces what is selected: in "12", range 0 to 1 with "3" gives "32". An empty range
    // only places the caret, and an empty text only deletes.
    edit->setSelection(startOffset, endOffset - startOffset);
    edit->insert(text);
}

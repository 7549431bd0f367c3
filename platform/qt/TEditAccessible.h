#pragma once

#include "AccessibleGeometry.h"

#include <QAccessibleWidget>

class QLineEdit;

// What a screen reader learns of an edit: its role, label, value, text, caret and selection, as
// Qt's own interface for a line edit gives them, but with the text's attributes as one run over
// the whole text. Qt's own reports a run of no characters at every offset, from which a reader
// (Orca) rebuilds the line wrongly: the field holding "12", all selected, came out as "1
// selected" after the reader had said "12 selected". Its rectangles are in the screen's pixels.
class TEditAccessible : public TOnScreenAccessible<QAccessibleWidget>,
                        public QAccessibleTextInterface,
                        public QAccessibleEditableTextInterface {
public:
    explicit TEditAccessible(QLineEdit* edit);

    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString& text) override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    // QAccessibleTextInterface
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    // QAccessibleEditableTextInterface
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

private:
    QLineEdit* Edit() const;
};

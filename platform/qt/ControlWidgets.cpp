#include "ControlWidgets.h"

#include "Images.h"
#include "QtText.h"
#include "TBitBtn.h"
#include "TEdit.h"
#include "TGroupBox.h"
#include "TLabel.h"
#include "TPanel.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPen>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QTimer>
#include <QValidator>
#include <algorithm>
#include <limits>
#include <qdrawutil.h>

TBitBtnWidget::TBitBtnWidget(QWidget* parent) : QPushButton(parent)
{
    setAutoDefault(false);
    setIconSize(kGlyphSize);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (auto* button = static_cast<TBitBtn*>(Control()))
            button->Click();
    });
}

void TBitBtnWidget::SetKind(TBitBtnKind kind)
{
    const TBitBtnKindDescription& description = DescriptionOf(kind);
    setIcon(GlyphIcon(description));
    if (description.isDefault)
        setDefault(true);
}

bool TBitBtnWidget::event(QEvent* event)
{
    // An access key clicks the button at once and leaves the focus where it is.
    if (event->type() == QEvent::Shortcut) {
        if (isEnabled())
            click();
        return true;
    }
    return QPushButton::event(event);
}

void TBitBtnWidget::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->ignore();
        return;
    }
    QPushButton::keyPressEvent(event);
}

TBitBtnWidget& QtWidget(const TBitBtn& control)
{
    return static_cast<TBitBtnWidget&>(control.Native());
}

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

TGroupBoxWidget::TGroupBoxWidget(QWidget* parent) : QGroupBox(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

QRect TGroupBoxWidget::FrameRect() const
{
    return rect().adjusted(0, fontMetrics().height() / 2, 0, 0);
}

QRect TGroupBoxWidget::CaptionRect() const
{
    // The caption starts a character's width in from the frame's corner.
    const QFontMetrics metrics = fontMetrics();
    const QRect text = metrics.boundingRect(QRect(), Qt::TextShowMnemonic, title());
    return QRect(metrics.averageCharWidth(), 0, text.width(), metrics.height());
}

void TGroupBoxWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect caption = CaptionRect();
    // The frame is etched: a shadow line with a light one beside it. It leaves a gap of a couple
    // of pixels on either side of the caption.
    const int gap = std::max(1, fontMetrics().height() / 6);
    if (!title().isEmpty())
        painter.setClipRegion(QRegion(rect()) - caption.adjusted(-gap, 0, gap, 0));
    qDrawShadeRect(&painter, FrameRect(), palette(), true, 1, 0);
    painter.setClipping(false);
    style()->drawItemText(&painter, caption, Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic,
                          palette(), isEnabled(), title(), QPalette::WindowText);
}

TGroupBoxWidget& QtWidget(const TGroupBox& control)
{
    return static_cast<TGroupBoxWidget&>(control.Native());
}

TLabelWidget::TLabelWidget(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

void TLabelWidget::AdjustBounds()
{
    resize(sizeHint());
}

void TLabelWidget::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        AdjustBounds();
}

TLabelWidget& QtWidget(const TLabel& control)
{
    return static_cast<TLabelWidget&>(control.Native());
}

TPanelWidget::TPanelWidget(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    setAlignment(Qt::AlignCenter);
    setBackgroundRole(QPalette::Button);
    // Against a button-face background Qt would pick the button-text colour; the caption keeps
    // the font's own colour.
    setForegroundRole(QPalette::WindowText);
    setAutoFillBackground(true);
}

TPanelWidget& QtWidget(const TPanel& control)
{
    return static_cast<TPanelWidget&>(control.Native());
}

TButtonStyle::TButtonStyle(QStyle* base) : QProxyStyle(base) {}

int TButtonStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                            QStyleHintReturn* returnData) const
{
    if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void TButtonStyle::drawControl(ControlElement element, const QStyleOption* option,
                               QPainter* painter, const QWidget* widget) const
{
    QProxyStyle::drawControl(element, option, painter, widget);
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    if (element != CE_PushButton || !button || !(button->state & State_HasFocus))
        return;
    // Every other pixel, as the system draws a focus rectangle, in the caption's colour.
    QPen dotted(button->palette.color(QPalette::ButtonText), 1);
    dotted.setDashPattern({1, 1});
    dotted.setCosmetic(true);
    const QRect inside = subElementRect(SE_PushButtonFocusRect, button, widget);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(dotted);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(inside.adjusted(0, 0, -1, -1));
    painter->restore();
}

void InstallButtonStyle()
{
    // A style of its own beneath: the proxy owns its base, and the application deletes the
    // style it replaces.
    QStyle* base = QStyleFactory::create(QApplication::style()->name());
    QApplication::setStyle(new TButtonStyle(base));
}

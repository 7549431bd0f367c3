#include "TStandardMessageBox.h"

#include "BoxText.h"
#include "Fonts.h"
#include "ModalBox.h"
#include "QtText.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <algorithm>

namespace {

// A standard box wider than half the screen or than this many pixels wraps its text itself.
constexpr int kQtWordWrapWidth = 500;

QMessageBox::Icon QtIcon(TMessageIcon icon)
{
    switch (icon) {
    case TMessageIcon::Error:
        return QMessageBox::Critical;
    case TMessageIcon::Information:
        return QMessageBox::Information;
    case TMessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// What the icon says, for screen readers: an image without a name tells them nothing.
QString IconName(TMessageIcon icon)
{
    switch (icon) {
    case TMessageIcon::Error:
        return QStringLiteral("Fehler");
    case TMessageIcon::Information:
        return QStringLiteral("Information");
    case TMessageIcon::None:
        break;
    }
    return {};
}

} // namespace

TStandardMessageBox::TStandardMessageBox(const std::string& caption, TMessageIcon icon,
                                         const std::string& text, QWidget* parent)
    : TModalBox(caption, text, QtIcon(icon), FromCp1252(caption), QString(), QMessageBox::Ok,
                parent)
{
    const QFont textFont = MessageFont();
    setFont(textFont);
    setTextFormat(Qt::PlainText);
    for (QLabel* label : findChildren<QLabel*>())
        if (!label->pixmap().isNull())
            label->setAccessibleName(IconName(icon));
    // A row of its own as wide as the caption bar needs, so that the caption shows whole.
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addItem(new QSpacerItem(CaptionBarWidthFor(FromCp1252(caption), font()), 0,
                                      QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    // Inside the frame that the program draws itself where the desktop draws none.
    layout()->setContentsMargins(layout()->contentsMargins() + OwnFrameMargins());
    const QRect screenArea = BoxScreenArea(parent);
    const int buttonRow = button(QMessageBox::Ok)->sizeHint().height();
    // Qt's own layout: margins of about a line around the text and the button row.
    const int chromeHeight = 4 * QFontMetrics(textFont).height() + buttonRow + kTitleAllowance;
    const int lines = LinesThatFit(textFont, screenArea.height() - chromeHeight);
    const QString shown = ShownBoxText(text);
    int textWidth = BoxTextWidthLimit(screenArea.width());
    setText(FitBoxText(shown, textFont, textWidth, lines));
    // Once the box would be wider than its limit, Qt turns on the label's own word wrap, which
    // breaks the fitted lines a second time and makes the box taller than the screen. So the
    // lines are fitted again, narrower by what the box is too wide.
    const int limit = std::min(BoxTextWidthLimit(screenArea.width()), kQtWordWrapWidth);
    int overflow = layout()->totalMinimumSize().width() - limit;
    while (overflow > 0 && overflow < textWidth) {
        textWidth -= overflow;
        setText(FitBoxText(shown, textFont, textWidth, lines));
        const int left = layout()->totalMinimumSize().width() - limit;
        if (left >= overflow)
            break; // the text is not what makes the box too wide
        overflow = left;
    }
}

void TStandardMessageBox::Execute(const std::string& caption, TMessageIcon icon,
                                  const std::string& text)
{
    TModalBox::Execute<TStandardMessageBox>(caption, icon, text);
}

bool TStandardMessageBox::TakeCopyKeyOf(const TBoxKey& key)
{
    if (!IsBoxCopyKey(key.letter, key.shift, key.ctrl, key.alt))
        return false;
    QApplication::beep();
    PutBoxCopyOnClipboard(BoxCopyOf(Caption(), Text()));
    return true;
}

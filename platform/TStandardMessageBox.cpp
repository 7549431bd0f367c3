#include "platform/TStandardMessageBox.h"

#include "platform/BoxGeometry.h"
#include "platform/BoxText.h"
#include "platform/TFocusKeeper.h"
#include "platform/TMessageForm.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

namespace {

// A standard box wider than half the screen or than this many pixels wraps its text itself.
constexpr int kQtWordWrapWidth = 500;

// What the icon says, for screen readers: an image without a name tells them nothing.
QString IconName(QMessageBox::Icon icon)
{
    switch (icon) {
    case QMessageBox::Critical:
        return QStringLiteral("Fehler");
    case QMessageBox::Warning:
        return QStringLiteral("Warnung");
    case QMessageBox::Information:
        return QStringLiteral("Information");
    case QMessageBox::Question:
        return QStringLiteral("Frage");
    case QMessageBox::NoIcon:
        break;
    }
    return {};
}

} // namespace

TStandardMessageBox::TStandardMessageBox(QMessageBox::Icon icon, const QString& caption,
                                         const QString& text, QWidget* parent)
    : QMessageBox(icon, caption, QString(), QMessageBox::Ok, parent), m_text(ShowableText(text))
{
    setTextFormat(Qt::PlainText);
    setWindowModality(Qt::ApplicationModal);
    for (QLabel* label : findChildren<QLabel*>())
        if (!label->pixmap().isNull())
            label->setAccessibleName(IconName(icon));
    // A row of its own as wide as the caption bar needs, so that the caption shows whole.
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addItem(new QSpacerItem(CaptionBarWidth(caption, font()), 0, QSizePolicy::Minimum,
                                      QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    const QRect screenArea = BoxScreenArea(parent);
    const QFont textFont = QApplication::font("QMessageBoxLabel");
    const int buttonRow = button(QMessageBox::Ok)->sizeHint().height();
    const int chromeHeight = 4 * SpacingFor(textFont).margin + buttonRow + kTitleAllowance;
    const int lines = LinesThatFit(textFont, screenArea.height() - chromeHeight);
    int textWidth = screenArea.width() / 2;
    setText(FitBoxText(m_text, textFont, textWidth, lines));
    // Once the box would be wider than its limit, Qt turns on the label's own word wrap, which
    // breaks the fitted lines a second time and makes the box taller than the screen. So the
    // lines are fitted again, narrower by what the box is too wide.
    const int limit = std::min(screenArea.width() / 2, kQtWordWrapWidth);
    int overflow = layout()->totalMinimumSize().width() - limit;
    while (overflow > 0 && overflow < textWidth) {
        textWidth -= overflow;
        setText(FitBoxText(m_text, textFont, textWidth, lines));
        const int left = layout()->totalMinimumSize().width() - limit;
        if (left >= overflow)
            break; // the text is not what makes the box too wide
        overflow = left;
    }
}

void TStandardMessageBox::Execute(QMessageBox::Icon icon, const QString& caption,
                                  const QString& text)
{
    const TFocusKeeper focus;
    TStandardMessageBox box(icon, caption, text, focus.Window());
    box.exec();
}

void TStandardMessageBox::keyPressEvent(QKeyEvent* event)
{
    if (IsBoxCopyKey(event)) {
        CopyBoxToClipboard(windowTitle(), m_text, {button(QMessageBox::Ok)->text()});
        return;
    }
    QMessageBox::keyPressEvent(event);
}

void TStandardMessageBox::showEvent(QShowEvent* event)
{
    // Qt places the box over its parent window; ours stands in the middle of the screen.
    KeepCaptionEmpty(*this);
    QMessageBox::showEvent(event);
    CentreOnItsScreen(*this);
}

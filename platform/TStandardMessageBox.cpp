#include "platform/TStandardMessageBox.h"

#include "platform/BoxGeometry.h"
#include "platform/BoxText.h"
#include "platform/TFocusKeeper.h"
#include "platform/TMessageForm.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace {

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
    : QMessageBox(icon, caption, QString(), QMessageBox::Ok, parent), m_text(text)
{
    setTextFormat(Qt::PlainText);
    setWindowModality(Qt::ApplicationModal);
    for (QLabel* label : findChildren<QLabel*>())
        if (!label->pixmap().isNull())
            label->setAccessibleName(IconName(icon));
    const QRect screenArea =
        (parent ? parent->screen() : QApplication::primaryScreen())->availableGeometry();
    const QFont textFont = QApplication::font("QMessageBoxLabel");
    const int buttonRow = button(QMessageBox::Ok)->sizeHint().height();
    const int chromeHeight = 4 * SpacingFor(textFont).margin + buttonRow + kTitleAllowance;
    setText(FitBoxText(text, textFont, screenArea.width() / 2,
                       LinesThatFit(textFont, screenArea.height() - chromeHeight)));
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
    QMessageBox::showEvent(event);
    CentreOnItsScreen(*this);
}

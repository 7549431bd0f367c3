#include "ModalBox.h"

#include "BoxRules.h"
#include "BoxText.h"
#include "QtText.h"

#include <QApplication>
#include <QClipboard>
#include <QWindow>

bool IsBoxCopyKey(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    return IsBoxCopyKey(event.key() == Qt::Key_C ? 'C' : '\0', modifiers & Qt::ShiftModifier,
                        modifiers & Qt::ControlModifier,
                        modifiers & (Qt::AltModifier | Qt::MetaModifier));
}

void CopyBoxToClipboard(const std::string& caption, const std::string& text,
                        const std::vector<std::string>& buttons)
{
    QApplication::beep();
    QApplication::clipboard()->setText(
        ShowableText(FromCp1252(BoxCopyText(caption, text, buttons))));
}

void KeepCaptionEmpty(QWidget& box)
{
    // The platform takes a title as it is unless it is empty; a lone space shows nothing. The
    // widget's own caption stays empty, and that is what screen readers and the copy get.
    if (box.windowTitle().isEmpty() && box.windowHandle())
        box.windowHandle()->setTitle(QStringLiteral(" "));
}

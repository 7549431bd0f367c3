#include "ModalBox.h"

#include "BoxRules.h"
#include "QtText.h"

#include <QApplication>
#include <QClipboard>

bool IsBoxCopyKey(const QKeyEvent& event)
{
    return event.key() == Qt::Key_C &&
           (event.modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
}

void CopyBoxToClipboard(const std::string& caption, const std::string& text,
                        const std::vector<std::string>& buttons)
{
    QApplication::beep();
    QApplication::clipboard()->setText(FromCp1252(BoxCopyText(caption, text, buttons)));
}

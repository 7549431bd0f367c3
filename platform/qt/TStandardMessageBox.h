#pragma once

#include "MessageIcon.h"
#include "ModalBox.h"

#include <QMessageBox>

// Qt's standard message box for reports, with one OK button: plain text in the system's message
// font, fitted to the screen.
class TStandardMessageBox : public TModalBox<QMessageBox> {
    Q_OBJECT

public:
    TStandardMessageBox(const std::string& caption, TMessageIcon icon, const std::string& text,
                        QWidget* parent = nullptr);

    // Shows a new box and returns when it is closed; caption and text are Windows-1252.
    static void Execute(const std::string& caption, TMessageIcon icon, const std::string& text);

protected:
    bool TakeCopyKeyOf(const TBoxKey& key) override;
};

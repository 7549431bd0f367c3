#include "MessageBoxes.h"

#include "TApplication.h"

void ShowMessageBox(const std::string& caption, TMessageIcon icon, const std::string& text)
{
    TMessageForm::Execute(caption, icon, text);
}

std::string ErrorReportText(std::string message)
{
    constexpr unsigned char kFullStop = '.';
    if (!message.empty() && static_cast<unsigned char>(message.back()) > kFullStop)
        message += '.';
    return message;
}

void ReportError(const std::exception& error)
{
    if (!Application)
        return;
    Application->MessageBox(ErrorReportText(error.what()), Application->Title(),
                            TMessageBoxIcon::Error);
}

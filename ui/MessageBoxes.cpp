#include "ui/MessageBoxes.h"

#include "experiment/EConvertError.h"
#include "platform/Cp1252.h"
#include "platform/TApplication.h"
#include "platform/TStandardMessageBox.h"

void ShowMessageBox(const std::string& caption, TMessageIcon icon, const std::string& text)
{
    TMessageForm::Execute(FromCp1252(caption), icon, FromCp1252(text));
}

std::string ErrorReportText(std::string message)
{
    constexpr unsigned char kFullStop = '.';
    if (!message.empty() && static_cast<unsigned char>(message.back()) > kFullStop)
        message += '.';
    return message;
}

std::string MessageOf(const std::exception& error)
{
    // what() ends at the first NUL; a conversion error keeps the typed text whole.
    if (const auto* conversion = dynamic_cast<const EConvertError*>(&error))
        return conversion->Message();
    return error.what();
}

void ReportError(const std::exception& error)
{
    const std::string title = Application ? Application->Title() : std::string();
    TStandardMessageBox::Execute(QMessageBox::Critical, FromCp1252(title),
                                 FromCp1252(ErrorReportText(MessageOf(error))));
}

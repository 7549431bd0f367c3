/*
 * Turns an exception into an error box in steps: take its message, complete the punctuation, then
 * pass it to the application object, if there is one.
 */
#include "MessageBoxes.h"

#include "EConvertError.h"
#include "TApplication.h"

void ShowMessageBox(const std::string& caption, TMessageIcon icon, const std::string& text)
{
    TMessageForm::Execute(caption, icon, text);
}

std::string ErrorReportText(std::string message)
{
    constexpr unsigned char kFullStop = '.';
    // "Ende!" stays as it is, since "!" is 33 and the full stop 46, but "Ende?" becomes "Ende?.";
    // without the cast, umlauts could compare as negative and get none.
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
    if (!Application)
        return;
    Application->MessageBox(Application->Title(), TMessageIcon::Error,
                            ErrorReportText(MessageOf(error)));
}

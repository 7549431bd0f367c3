// The parts of the application object that are the same for every toolkit: the one instance,
// the forms it owns and the exception barrier. The backend makes the toolkit, the title and the
// event loop (constructor, destructor, Run, Terminate, MessageBox).

#include "TApplication.h"

#include "EPlatformError.h"
#include "TForm.h"

TApplication* Application = nullptr;

void TApplication::Adopt(std::unique_ptr<TForm> form)
{
    if (!m_mainForm)
        m_mainForm = form.get();
    m_forms.push_back(std::move(form));
}

void TApplication::HandleException(const std::exception& error) noexcept
{
    // The report is the end of the road for an exception: a failure inside it is dropped.
    try {
        if (OnException)
            OnException(error);
    } catch (...) {
    }
}

void CallEventHandler(const std::function<void()>& handler) noexcept
{
    if (!handler)
        return;
    try {
        handler();
    } catch (const std::exception& error) {
        if (Application)
            Application->HandleException(error);
    } catch (...) {
        if (Application)
            Application->HandleException(EPlatformError("Unbekannte Ausnahme"));
    }
}

// The parts of the application object that are the same for every toolkit: the one instance,
// the order of making and freeing, the forms it owns and the exception barrier. The backend
// starts the toolkit and works out the title (StartToolkit, TBackendParts::titleOf) and runs the
// event loop and the standard box (Run, Terminate, MessageBox).

#include "TApplication.h"

#include "BackendParts.h"
#include "EPlatformError.h"
#include "TForm.h"

TApplication* Application = nullptr;

TApplication::TApplication()
{
    if (Application)
        throw EPlatformError("only one application object may exist");
    m_native.reset(StartToolkit());
    m_title = BackendParts().titleOf(*m_native);
    Application = this;
}

TApplication::~TApplication()
{
    m_mainForm = nullptr;
    m_forms.clear();
    m_native.reset();
    Application = nullptr;
}

void TNativeApplicationDeleter::operator()(TNativeApplication* native) const noexcept
{
    BackendParts().freeToolkit(native);
}

void TApplication::Terminate()
{
    m_terminated = true;
    if (const auto end = BackendParts().endEventLoop)
        end(Native());
}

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

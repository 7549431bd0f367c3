// TApplication in the page: the title from the page's address, the browser tab, the event loop
// that waits for the page's events, and the standard box of the error report.

#include "TApplication.h"

#include "ApplicationTitle.h"
#include "Page.h"
#include "PageAddress.h"
#include "PageBoxes.h"
#include "TBitBtn.h"
#include "TForm.h"
#include "WebBackend.h"
#include "WebForms.h"

#include <stdexcept>

namespace {

void Dispatch(const Page::TPageEvent& event)
{
    TForm* form = FormOfId(event.formId);
    if (!form)
        return;
    switch (event.kind) {
    case Page::TPageEvent::Kind::Click:
        if (auto* button = dynamic_cast<TBitBtn*>(ControlAt(*form, event.index)))
            button->Click();
        break;
    case Page::TPageEvent::Kind::Close:
        form->Close();
        break;
    }
}

} // namespace

TApplication::TApplication()
{
    if (Application)
        throw std::logic_error("only one application object may exist");
    m_native = std::make_unique<TNativeApplication>();
    Application = this;
    m_title = TitleFromExecutablePath(
        FileNameFromAddressPath(Page::AddressPath(), Page::ModuleFileName()), '/');
    Page::SetTabTitle(m_title);
}

TApplication::~TApplication()
{
    m_forms.clear();
    m_mainForm = nullptr;
    Application = nullptr;
}

void TApplication::Run()
{
    if (m_mainForm)
        m_mainForm->Show();
    while (!m_native->terminated) {
        const Page::TPageEvent event = Page::WaitForEvent();
        CallEventHandler([&event] { Dispatch(event); });
    }
}

void TApplication::Terminate()
{
    m_native->terminated = true;
}

void TApplication::MessageBox(const std::string& text, const std::string& caption, TMessageBoxIcon)
{
    ShowPageBox(TPageBoxKind::Standard, TPageBoxIcon::Error, caption, text);
}

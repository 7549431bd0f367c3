// The application in the page: the title from the page's address, the browser tab, the event loop
// that waits for the page's events, and the standard box of the error report.

#include "TApplication.h"

#include "ApplicationTitle.h"
#include "BackendParts.h"
#include "BoxWindow.h"
#include "Page.h"
#include "PageAddress.h"
#include "PageBoxes.h"
#include "TBitBtn.h"
#include "TForm.h"
#include "WebBackend.h"
#include "WebForms.h"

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

TNativeApplication* StartToolkit()
{
    auto* native = new TNativeApplication;
    native->title = TitleFromExecutablePath(
        FileNameFromAddressPath(Page::AddressPath(), Page::ModuleFileName()), '/');
    // The browser's tab is the program's taskbar entry.
    Page::SetTabTitle(native->title);
    return native;
}

const TBackendParts& BackendParts()
{
    static const TBackendParts parts{
        .titleOf = [](const TNativeApplication& native) { return native.title; },
        .freeToolkit = [](TNativeApplication* native) { delete native; },
        .dispatchNextEvent =
            [](TNativeApplication&) {
                const Page::TPageEvent event = Page::WaitForEvent();
                CallEventHandler([&event] { Dispatch(event); });
                return true;
            },
        .makeBox =
            [](const std::string& caption, TMessageIcon icon, const std::string& text) {
                return NewPageBox(TPageBoxKind::Message, caption, icon, text);
            },
        .standardBox =
            [](const std::string& caption, TMessageIcon icon, const std::string& text) {
                RunBox(*NewPageBox(TPageBoxKind::Standard, caption, icon, text));
            },
    };
    return parts;
}

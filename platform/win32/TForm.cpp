// A form on the Win32 API: a top-level window owned by the application window, its controls as
// native child windows, scaled to the screen before it is first shown, centred and shown in the
// start-up state that the shell asked for.
//
// A centred form is made where it is to stand, not at its design position and moved there
// afterwards. Under an X11 window manager every move of a top-level window, mapped or not, is a
// request that the window manager carries out in its own time; the move's notification can
// reach the window after it has been shown, and Wine then takes the old position for one the
// window manager chose, and the window goes back to it. A window made in place has no such
// move to echo.

#include "TForm.h"

#include "BoxRules.h"
#include "ControlWindows.h"
#include "EPlatformError.h"
#include "FormProcedure.h"
#include "FormWindowSettings.h"
#include "LayoutScaling.h"
#include "Minimizing.h"
#include "TApplication.h"
#include "TBitBtn.h"
#include "TNativeApplication.h"
#include "WideText.h"
#include "WindowClass.h"

namespace {

int ScreenPixelsPerInch()
{
    const HDC screen = GetDC(nullptr);
    const int pixelsPerInch = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return pixelsPerInch;
}

// The top-left corner of a window of that whole size centred on the screen.
POINT ScreenCentredCorner(SIZE frame)
{
    const TBounds screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    const TPoint corner = CentredPosition(screen, {frame.cx, frame.cy});
    return {corner.x, corner.y};
}

} // namespace

TNativeForm::TNativeForm(TForm& owner) : form(owner) {}

TNativeForm::~TNativeForm()
{
    if (window) {
        TKeyTarget::Detach(window);
        SetWindowOwner(window, nullptr);
        DestroyWindow(window); // the controls' windows go with it
    }
    controls.clear();
    if (windowFont)
        DeleteObject(windowFont);
}

TControl* TNativeForm::ControlOf(HWND control) const
{
    for (const auto& native : controls)
        if (native->window == control)
            return native->control;
    return nullptr;
}

TForm::TForm(const TFormDescription& layout)
    : m_layout(&layout), m_native(std::make_unique<TNativeForm>(*this))
{
    TNativeForm& native = *m_native;
    const std::wstring className = WideFromCp1252(layout.className ? layout.className : "TForm");
    RegisterFormClass(className);

    // The density rule: the window font grows with the screen's density, then the whole layout
    // with the height of "0" in that font.
    const TScaledLayout scaled =
        ScaleLayout(layout, ScreenPixelsPerInch(), [&](int windowFontHeight) {
            native.windowFont = CreateLayoutFont(layout.font, windowFontHeight);
            return TextHeightOf(native.windowFont);
        });
    native.clientSize = {scaled.client.width, scaled.client.height};

    const DWORD style = WindowStyle(layout);
    const DWORD extendedStyle = WindowExtendedStyle(layout);
    RECT frame{0, 0, native.clientSize.cx, native.clientSize.cy};
    AdjustWindowRectEx(&frame, style, FALSE, extendedStyle);
    const SIZE frameSize{frame.right - frame.left, frame.bottom - frame.top};
    const POINT corner = layout.position == TPosition::poScreenCenter
                             ? ScreenCentredCorner(frameSize)
                             : POINT{layout.bounds.left, layout.bounds.top};
    native.window =
        CreateWindowExW(extendedStyle, className.c_str(),
                        WideFromCp1252(layout.caption ? layout.caption : "").c_str(), style,
                        corner.x, corner.y, frameSize.cx, frameSize.cy, ApplicationWindow(),
                        nullptr, GetModuleHandleW(nullptr), &native);
    if (!native.window)
        throw EPlatformError("cannot create the window of a form");
    if (Application) {
        const TNativeApplication& application = Application->Native();
        SendMessageW(native.window, WM_SETICON, ICON_BIG,
                     reinterpret_cast<LPARAM>(application.Icon()));
        SendMessageW(native.window, WM_SETICON, ICON_SMALL,
                     reinterpret_cast<LPARAM>(application.SmallIcon()));
    }
    SendMessageW(native.window, WM_SETFONT, reinterpret_cast<WPARAM>(native.windowFont), FALSE);

    // Parents come before their children in the layout, so a parent's window and font exist
    // when its children are made.
    for (std::size_t i = 0; i < layout.controls.size(); ++i) {
        const TControlDescription& description = layout.controls[i];
        auto control = std::make_unique<TNativeControl>();
        const TNativeControl* parent =
            description.parent >= 0
                ? native.controls.at(static_cast<std::size_t>(description.parent)).get()
                : nullptr;
        if (description.hasFont) {
            control->font = CreateLayoutFont(description.font, scaled.controls[i].fontHeight);
            control->ownsFont = true;
            control->textColor = TextColorOf(description.font);
        } else {
            control->font = parent ? parent->font : native.windowFont;
            control->textColor = parent ? parent->textColor : TextColorOf(layout.font);
        }
        CreateControlWindow(description, scaled.controls[i].bounds,
                            parent ? parent->window : native.window, *control);
        control->control = &AddControl(description, *control);
        native.controls.push_back(std::move(control));
    }
    for (const auto& control : m_controls) {
        if (auto* button = dynamic_cast<TBitBtn*>(control.get()))
            SetWindowTextW(button->Native().window, WideFromCp1252(button->Caption()).c_str());
        if (control->ControlClass() == TControlClass::Label)
            SizeLabelToText(control->Native());
    }
    TKeyTarget::Attach(native.window, &native);
}

TForm::~TForm() = default;

void TForm::Show()
{
    TNativeForm& native = *m_native;
    if (native.shownBefore) {
        ShowWindow(native.window, SW_SHOW);
        return;
    }
    native.shownBefore = true;
    if (m_layout->position == TPosition::poScreenCenter) {
        // Made centred by the constructor; only a screen that changed since then moves it.
        RECT frame;
        GetWindowRect(native.window, &frame);
        const POINT corner =
            ScreenCentredCorner({frame.right - frame.left, frame.bottom - frame.top});
        if (corner.x != frame.left || corner.y != frame.top)
            SetWindowPos(native.window, nullptr, corner.x, corner.y, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (!IsMainForm()) {
        ShowWindow(native.window, SW_SHOWNORMAL);
        return;
    }
    // The application window is the taskbar entry: it shows (at no size) with the main form,
    // just after it, so that the form reaches the screen first.
    const HWND application = ApplicationWindow();
    const int command = StartupShowCommand();
    if (command == SW_SHOWMINNOACTIVE) {
        // Only the taskbar entry shows, minimised, and the activation stays where it is; the
        // form comes when the entry is restored.
        ShowOnRestore(native.window);
        ShowWindow(application, SW_SHOWMINNOACTIVE);
        return;
    }
    ShowWindow(native.window, command);
    ShowTaskbarEntry(application);
    SetForegroundWindow(native.window);
}

void TForm::Close()
{
    SendMessageW(m_native->window, WM_CLOSE, 0, 0);
}

bool TakesInput(const TControl& control)
{
    const HWND window = control.Native().window;
    return IsWindowEnabled(window) && IsWindowVisible(window);
}

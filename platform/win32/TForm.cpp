// A form on the Win32 API: a top-level window owned by the application window, its controls as
// native child windows, scaled to the screen before it is first shown. The key rules are the
// form's shared ones; this file only feeds them Windows' keys.

#include "TForm.h"

#include "BoxRules.h"
#include "Controls.h"
#include "Guarded.h"
#include "TBitBtn.h"
#include "TEdit.h"
#include "TGroupBox.h"
#include "TLabel.h"
#include "TNativeApplication.h"
#include "TPanel.h"
#include "Wide.h"

#include <stdexcept>

namespace {

TNativeForm* FormOf(HWND window)
{
    return reinterpret_cast<TNativeForm*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

bool IsMainForm(const TForm& form)
{
    return Application && Application->MainForm() == &form;
}

std::unique_ptr<TControl> MakeControl(TForm& form, const TControlDescription& description,
                                      TNativeControl& native)
{
    switch (description.controlClass) {
    case TControlClass::Panel:
        return std::make_unique<TPanel>(form, description, native);
    case TControlClass::GroupBox:
        return std::make_unique<TGroupBox>(form, description, native);
    case TControlClass::Label:
        return std::make_unique<TLabel>(form, description, native);
    case TControlClass::Edit:
        return std::make_unique<TEdit>(form, description, native);
    case TControlClass::BitBtn:
        return std::make_unique<TBitBtn>(form, description, native);
    }
    throw std::logic_error("a control of an unknown class");
}

DWORD WindowStyle(const TFormDescription& layout)
{
    DWORD style = WS_CLIPCHILDREN;
    switch (layout.borderStyle) {
    case TFormBorderStyle::bsNone:
        style |= WS_POPUP;
        break;
    case TFormBorderStyle::bsSingle:
    case TFormBorderStyle::bsDialog:
        style |= WS_CAPTION;
        break;
    case TFormBorderStyle::bsSizeable:
        style |= WS_CAPTION | WS_THICKFRAME;
        break;
    }
    if (layout.borderStyle != TFormBorderStyle::bsNone) {
        if (layout.borderIcons & biSystemMenu)
            style |= WS_SYSMENU;
        // A dialog frame has neither box.
        if (layout.borderStyle != TFormBorderStyle::bsDialog) {
            if (layout.borderIcons & biMinimize)
                style |= WS_MINIMIZEBOX;
            if (layout.borderIcons & biMaximize)
                style |= WS_MAXIMIZEBOX;
        }
    }
    return style;
}

DWORD WindowExtendedStyle(const TFormDescription& layout)
{
    return layout.borderStyle == TFormBorderStyle::bsDialog ? WS_EX_DLGMODALFRAME : 0;
}

// The show command that the launching shell asked for: maximised and minimised without
// activation are honoured, everything else shows the window normally.
int StartupShowCommand()
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    if (!(startup.dwFlags & STARTF_USESHOWWINDOW))
        return SW_SHOWNORMAL;
    switch (startup.wShowWindow) {
    case SW_SHOWMAXIMIZED:
    case SW_SHOWMINNOACTIVE:
        return startup.wShowWindow;
    default:
        return SW_SHOWNORMAL;
    }
}

LRESULT CALLBACK FormProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
    }
    TNativeForm* native = FormOf(window);
    if (!native)
        return DefWindowProcW(window, message, wParam, lParam);
    return Guarded([&]() -> LRESULT {
        if (LRESULT result = 0; native->HandleControlMessage(message, wParam, lParam, result))
            return result;
        switch (message) {
        case WM_ACTIVATE:
            // A plain window gives the focus to itself on activation; a form gives it back to
            // the control that had it, or to its first tab stop.
            if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam))
                native->RestoreFocus();
            return 0;
        case WM_SETFOCUS:
            native->RestoreFocus();
            return 0;
        case WM_SYSCOMMAND:
            // The main form is minimised with the application, whose window is the taskbar
            // entry and takes the form along.
            if ((wParam & 0xFFF0) == SC_MINIMIZE && IsMainForm(native->form)) {
                ShowWindow(ApplicationWindow(), SW_MINIMIZE);
                return 0;
            }
            break;
        case WM_CLOSE:
            ShowWindow(window, SW_HIDE);
            if (IsMainForm(native->form))
                Application->Terminate();
            return 0;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    });
}

void RegisterFormClass(const std::wstring& name)
{
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    if (GetClassInfoExW(instance, name.c_str(), &windowClass))
        return;
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = FormProcedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = name.c_str();
    if (!RegisterClassExW(&windowClass))
        throw std::runtime_error("cannot register the window class of a form");
}

int ScreenPixelsPerInch()
{
    const HDC screen = GetDC(nullptr);
    const int pixelsPerInch = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return pixelsPerInch;
}

} // namespace

TNativeForm::TNativeForm(TForm& owner) : form(owner) {}

TNativeForm::~TNativeForm()
{
    if (window) {
        TKeyTarget::Detach(window);
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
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

void TNativeForm::RestoreFocus()
{
    TControl* target = focused;
    if (!target) {
        const std::vector<TControl*> stops = form.TabStops();
        for (TControl* stop : stops)
            if (IsWindowEnabled(stop->Native().window) && IsWindowVisible(stop->Native().window)) {
                target = stop;
                break;
            }
    }
    if (target)
        SetFocus(target->Native().window);
}

void TNativeForm::FocusChanged(TControl* now)
{
    focused = now;
    // The default frame follows the button that Enter would press.
    for (const auto& native : controls)
        if (native->control && native->control->ControlClass() == TControlClass::BitBtn)
            InvalidateRect(native->window, nullptr, FALSE);
}

void TNativeForm::MoveFocus(bool backwards)
{
    std::vector<TControl*> stops;
    for (TControl* stop : form.TabStops())
        if (IsWindowEnabled(stop->Native().window) && IsWindowVisible(stop->Native().window))
            stops.push_back(stop);
    if (stops.empty())
        return;
    std::size_t index = 0;
    for (std::size_t i = 0; i < stops.size(); ++i)
        if (stops[i] == focused)
            index = backwards ? i + stops.size() - 1 : i + 1;
    SetFocus(stops[index % stops.size()]->Native().window);
}

bool TNativeForm::TakeKey(const MSG& message)
{
    const TModifiers modifiers = CurrentModifiers();
    TKeyPress key;
    key.shift = modifiers.shift;
    key.ctrl = modifiers.ctrl;
    key.alt = modifiers.alt;
    switch (message.message) {
    case WM_KEYDOWN:
        switch (message.wParam) {
        case VK_TAB:
            if (modifiers.ctrl || modifiers.alt)
                return false;
            MoveFocus(modifiers.shift);
            return true;
        case VK_RETURN:
            key.key = TKeyPress::Key::Enter;
            break;
        case VK_ESCAPE:
            return true; // Escape does nothing
        default:
            return false;
        }
        break;
    case WM_SYSKEYDOWN:
        if (message.wParam != VK_RETURN)
            return false; // Alt+F4, Alt+Space and the rest go to Windows
        key.key = TKeyPress::Key::Enter;
        break;
    case WM_CHAR:
    case WM_SYSCHAR: {
        const wchar_t typed = static_cast<wchar_t>(message.wParam);
        key.key = TKeyPress::Key::Character;
        key.character = Narrow(std::wstring_view(&typed, 1)).front();
        key.alt = message.message == WM_SYSCHAR;
        break;
    }
    default:
        return false;
    }
    TBitBtn* button = form.ButtonForKey(key, focused);
    if (button && IsWindowEnabled(button->Native().window) &&
        IsWindowVisible(button->Native().window)) {
        button->Click();
        return true;
    }
    // An Enter that presses nothing is still the form's, not the edit's.
    return key.key == TKeyPress::Key::Enter;
}

bool TNativeForm::HandleControlMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (message) {
    case WM_COMMAND: {
        const WORD code = HIWORD(wParam);
        auto* button = dynamic_cast<TBitBtn*>(ControlOf(reinterpret_cast<HWND>(lParam)));
        if (!button || (code != BN_CLICKED && code != BN_DOUBLECLICKED))
            return false;
        button->Click();
        result = 0;
        return true;
    }
    case WM_DRAWITEM: {
        const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        TControl* control = ControlOf(item.hwndItem);
        if (!control || control->ControlClass() != TControlClass::BitBtn)
            return false;
        DrawBitBtn(control->Native(), item, form.ButtonForEnter(focused) == control);
        result = TRUE;
        return true;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT: {
        TControl* control = ControlOf(reinterpret_cast<HWND>(lParam));
        if (!control)
            return false;
        const HDC dc = reinterpret_cast<HDC>(wParam);
        const int background = message == WM_CTLCOLOREDIT ? COLOR_WINDOW : COLOR_BTNFACE;
        SetTextColor(dc, control->Native().textColor);
        SetBkColor(dc, GetSysColor(background));
        result = reinterpret_cast<LRESULT>(GetSysColorBrush(background));
        return true;
    }
    }
    return false;
}

TForm::TForm(const TFormDescription& layout)
    : m_layout(&layout), m_native(std::make_unique<TNativeForm>(*this))
{
    TNativeForm& native = *m_native;
    const std::wstring className = Wide(layout.className ? layout.className : "TForm");
    RegisterFormClass(className);

    // The density rule: the window font grows with the screen's density, then the whole layout
    // with the height of "0" in that font.
    native.windowFont =
        CreateLayoutFont(layout.font, ScreenFontHeight(layout, ScreenPixelsPerInch()));
    const int textHeight = TextHeightOf(native.windowFont);
    if (textHeight != layout.textHeight && textHeight > 0)
        native.scale = LayoutScale(layout, textHeight);
    native.clientSize = {native.scale(layout.bounds.width), native.scale(layout.bounds.height)};

    const DWORD style = WindowStyle(layout);
    const DWORD extendedStyle = WindowExtendedStyle(layout);
    RECT frame{0, 0, native.clientSize.cx, native.clientSize.cy};
    AdjustWindowRectEx(&frame, style, FALSE, extendedStyle);
    native.window = CreateWindowExW(
        extendedStyle, className.c_str(), Wide(layout.caption ? layout.caption : "").c_str(), style,
        layout.bounds.left, layout.bounds.top, frame.right - frame.left, frame.bottom - frame.top,
        ApplicationWindow(), nullptr, GetModuleHandleW(nullptr), &native);
    if (!native.window)
        throw std::runtime_error("cannot create the window of a form");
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
    for (const TControlDescription& description : layout.controls) {
        auto control = std::make_unique<TNativeControl>();
        const TNativeControl* parent =
            description.parent >= 0
                ? native.controls.at(static_cast<std::size_t>(description.parent)).get()
                : nullptr;
        if (description.hasFont) {
            control->font =
                CreateLayoutFont(description.font, native.scale(description.font.height));
            control->ownsFont = true;
            control->textColor = TextColorOf(description.font);
        } else {
            control->font = parent ? parent->font : native.windowFont;
            control->textColor = parent ? parent->textColor : TextColorOf(layout.font);
        }
        CreateControlWindow(native, description, parent ? parent->window : native.window, *control);
        m_controls.push_back(MakeControl(*this, description, *control));
        control->control = m_controls.back().get();
        native.controls.push_back(std::move(control));
    }
    for (const auto& control : m_controls) {
        if (auto* button = dynamic_cast<TBitBtn*>(control.get()))
            SetWindowTextW(button->Native().window, Wide(button->Caption()).c_str());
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
        RECT frame;
        GetWindowRect(native.window, &frame);
        const TBounds screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        const TPoint corner =
            CentredPosition(screen, {frame.right - frame.left, frame.bottom - frame.top});
        SetWindowPos(native.window, nullptr, corner.x, corner.y, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (!IsMainForm(*this)) {
        ShowWindow(native.window, SW_SHOWNORMAL);
        return;
    }
    // The application window is the taskbar entry: it shows (at no size) with the main form,
    // just after it, so that the form reaches the screen first.
    const HWND application = ApplicationWindow();
    const auto showApplication = [application] {
        SetWindowPos(application, nullptr, 0, 0, 0, 0,
                     SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    };
    const int command = StartupShowCommand();
    if (command == SW_SHOWMINNOACTIVE) {
        showApplication();
        ShowWindow(native.window, SW_SHOWNOACTIVATE);
        ShowWindow(application, SW_SHOWMINNOACTIVE);
        return;
    }
    ShowWindow(native.window, command);
    showApplication();
    SetForegroundWindow(native.window);
}

void TForm::Close()
{
    SendMessageW(m_native->window, WM_CLOSE, 0, 0);
}

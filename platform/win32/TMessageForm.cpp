// The message box on the Win32 API: a window of our own in the system's message font, laid out
// by the shared box rules, with its own modal loop.

#include "TMessageForm.h"

#include "BoxRules.h"
#include "Clipboard.h"
#include "EPlatformError.h"
#include "KeyTarget.h"
#include "MessagePump.h"
#include "MulDiv.h"
#include "TNativeApplication.h"
#include "TaskModality.h"
#include "WideText.h"
#include "WindowClass.h"

#include <algorithm>

namespace {

const wchar_t kBoxClass[] = L"TMessageForm";
const std::string kOkCaption = "OK";
constexpr DWORD kBoxStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kBoxExtendedStyle = WS_EX_DLGMODALFRAME;
constexpr UINT kTextFormat = DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX | DT_LEFT;

class TMessageBoxWindow final : public TKeyTarget {
public:
    TMessageBoxWindow(const std::string& caption, TMessageIcon icon, const std::string& text);
    ~TMessageBoxWindow() override;

    void RunModal();
    bool TakeKey(const MSG& message) override;
    // The messages of the box's window, from the first of CreateWindowExW on.
    LRESULT Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    void Paint();
    void Copy();

    std::string m_caption;
    std::string m_text;
    std::wstring m_wideText;
    HICON m_icon = nullptr;
    HFONT m_font = nullptr;
    TBoxArrangement m_arrangement{};
    HWND m_window = nullptr;
    HWND m_ok = nullptr;
    bool m_done = false;
};

LRESULT BoxMessage(TMessageBoxWindow& box, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return box.Handle(window, message, wParam, lParam);
}

// Measures a text in a font: single-line, or wrapped at `wrapWidth` when that is above 0.
SIZE Measure(HDC dc, HFONT font, const std::wstring& text, int wrapWidth = 0)
{
    const HGDIOBJ previous = SelectObject(dc, font);
    RECT extent{0, 0, wrapWidth, 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &extent,
              DT_CALCRECT | (wrapWidth > 0 ? kTextFormat : DT_SINGLELINE | DT_NOPREFIX));
    SelectObject(dc, previous);
    return {extent.right - extent.left, extent.bottom - extent.top};
}

// A push button of a dialog in that font: 50 x 14 dialog units, as Windows sizes the buttons of
// its own dialogs. A dialog unit is a quarter of the font's average letter width across and an
// eighth of its line height down, so the button grows with the font, and the font with the
// screen's density: in 8-point Tahoma 75 x 23 pixels at 96 pixels per inch, 100 x 30 at 120.
SIZE DialogButtonSize(HDC dc, HFONT font, int lineHeight)
{
    constexpr wchar_t kLetters[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    const SIZE letters = Measure(dc, font, kLetters);
    // The average letter width rounded as Windows rounds it for dialog units.
    const int letterWidth = static_cast<int>((letters.cx / 26 + 1) / 2);
    constexpr int kWidthUnits = 50, kHeightUnits = 14;
    return {MulDiv(kWidthUnits, letterWidth, 4), MulDiv(kHeightUnits, lineHeight, 8)};
}

TMessageBoxWindow::TMessageBoxWindow(const std::string& caption, TMessageIcon icon,
                                     const std::string& text)
    : m_caption(caption), m_text(text), m_wideText(WideFromCp1252(WithLineBreaks(text, "\r\n")))
{
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    RegisterWindowClass({.name = kBoxClass,
                         .procedure = OwnedWindowProcedure<TMessageBoxWindow, BoxMessage>,
                         .background = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)});

    // The window first, hidden and of no size: its text is measured in its own device context,
    // where it is drawn, and the window is then sized to its content.
    HWND owner = GetActiveWindow();
    if (!owner)
        owner = ApplicationWindow();
    m_window = CreateWindowExW(kBoxExtendedStyle, kBoxClass, WideFromCp1252(caption).c_str(),
                               kBoxStyle, 0, 0, 0, 0, owner, nullptr, instance, this);
    if (!m_window)
        throw EPlatformError("cannot create the message box");

    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    m_font = CreateFontIndirectW(&metrics.lfMessageFont);
    const HFONT captionFont = CreateFontIndirectW(&metrics.lfCaptionFont);
    if (icon == TMessageIcon::Information)
        m_icon = LoadIconW(nullptr, IDI_INFORMATION);
    else if (icon == TMessageIcon::Error)
        m_icon = LoadIconW(nullptr, IDI_ERROR);

    const HDC dc = GetDC(m_window);
    const HGDIOBJ previous = SelectObject(dc, m_font);
    TEXTMETRICW textMetrics{};
    GetTextMetricsW(dc, &textMetrics);
    SelectObject(dc, previous);
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int lineHeight = textMetrics.tmHeight;
    const TBoxSpacing spacing = BoxSpacingFor(lineHeight);

    TBoxContent content{};
    const SIZE textSize = Measure(dc, m_font, m_wideText, BoxTextWidthLimit(screenWidth));
    content.text = {textSize.cx, textSize.cy};
    content.hasIcon = m_icon != nullptr;
    const SIZE okSize = Measure(dc, m_font, WideFromCp1252(kOkCaption));
    const SIZE dialogButton = DialogButtonSize(dc, m_font, lineHeight);
    const TSize roomy =
        BoxButtonSize({okSize.cx + 2 * textMetrics.tmAveCharWidth, dialogButton.cy}, spacing);
    content.button = {std::max(roomy.width, static_cast<int>(dialogButton.cx)), roomy.height};
    content.spacing = spacing;
    // Room for the caption beside the caption bar's icon and three buttons: Windows draws only
    // the close box here, but a window manager that frames the box (Wine's, for one) may draw
    // minimise and maximise too, and in a title font of its own; so the caption is measured in
    // the larger of the system's caption font and a bold message font.
    LOGFONTW boldMessage = metrics.lfMessageFont;
    boldMessage.lfWeight = FW_BOLD;
    const HFONT boldMessageFont = CreateFontIndirectW(&boldMessage);
    const LONG captionText = std::max(Measure(dc, captionFont, WideFromCp1252(caption)).cx,
                                      Measure(dc, boldMessageFont, WideFromCp1252(caption)).cx);
    DeleteObject(boldMessageFont);
    content.captionWidth = CaptionBarWidth(static_cast<int>(captionText),
                                           GetSystemMetrics(SM_CYCAPTION), spacing.margin);
    ReleaseDC(m_window, dc);
    DeleteObject(captionFont);
    m_arrangement = ArrangeBox(content);

    RECT frame{0, 0, m_arrangement.client.width, m_arrangement.client.height};
    AdjustWindowRectEx(&frame, kBoxStyle, FALSE, kBoxExtendedStyle);
    const TSize size{frame.right - frame.left, frame.bottom - frame.top};
    const TPoint corner = CentredPosition({0, 0, screenWidth, GetSystemMetrics(SM_CYSCREEN)}, size);
    SetWindowPos(m_window, nullptr, corner.x, corner.y, size.width, size.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    const HMENU systemMenu = GetSystemMenu(m_window, FALSE);
    DeleteMenu(systemMenu, SC_MAXIMIZE, MF_BYCOMMAND);
    DeleteMenu(systemMenu, SC_MINIMIZE, MF_BYCOMMAND);
    DeleteMenu(systemMenu, SC_SIZE, MF_BYCOMMAND);
    DeleteMenu(systemMenu, SC_RESTORE, MF_BYCOMMAND);

    const TBounds& button = m_arrangement.button;
    m_ok = CreateWindowExW(0, L"BUTTON", WideFromCp1252(kOkCaption).c_str(),
                           WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, button.left,
                           button.top, button.width, button.height, m_window, nullptr, instance,
                           nullptr);
    SendMessageW(m_ok, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), FALSE);
    TKeyTarget::Attach(m_window, this);
}

TMessageBoxWindow::~TMessageBoxWindow()
{
    if (m_window) {
        TKeyTarget::Detach(m_window);
        SetWindowOwner(m_window, nullptr);
        DestroyWindow(m_window);
    }
    if (m_font)
        DeleteObject(m_font);
}

void TMessageBoxWindow::RunModal()
{
    TTaskModality modality(m_window);
    ShowWindow(m_window, SW_SHOWNORMAL);
    SetForegroundWindow(m_window);
    SetFocus(m_ok);
    bool quit = false;
    while (!m_done) {
        if (!PumpMessage()) {
            quit = true;
            break;
        }
    }
    // The others take input again before the box goes, so the activation returns to them.
    modality.Release();
    ShowWindow(m_window, SW_HIDE);
    if (quit)
        PostQuitMessage(0); // the application's loop ends too
}

bool TMessageBoxWindow::TakeKey(const MSG& message)
{
    if (message.message != WM_KEYDOWN)
        return false;
    const TModifiers modifiers = CurrentModifiers();
    switch (message.wParam) {
    case VK_RETURN:
    case VK_ESCAPE:
        if (modifiers.shift || modifiers.ctrl || modifiers.alt)
            return true;
        m_done = true;
        return true;
    case 'C':
        if (!IsBoxCopyKey('C', modifiers.shift, modifiers.ctrl, modifiers.alt))
            return false;
        Copy();
        return true;
    case VK_TAB:
        return true; // the one button keeps the focus
    }
    return false;
}

void TMessageBoxWindow::Copy()
{
    MessageBeep(0);
    PutTextOnClipboard(m_window, WideFromCp1252(BoxCopyText(m_caption, m_text, {kOkCaption})));
}

LRESULT TMessageBoxWindow::Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!m_window)
        m_window = window; // messages of CreateWindowExW itself
    switch (message) {
    case WM_COMMAND:
        if (reinterpret_cast<HWND>(lParam) == m_ok &&
            (HIWORD(wParam) == BN_CLICKED || HIWORD(wParam) == BN_DOUBLECLICKED))
            m_done = true;
        return 0;
    case WM_CLOSE:
        m_done = true;
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE && m_ok)
            SetFocus(m_ok);
        return 0;
    case WM_PAINT:
        Paint();
        return 0;
    case WM_CTLCOLORBTN:
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    return DefWindowProcW(m_window, message, wParam, lParam);
}

void TMessageBoxWindow::Paint()
{
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(m_window, &paint);
    if (m_icon)
        DrawIconEx(dc, m_arrangement.icon.left, m_arrangement.icon.top, m_icon, kBoxIconSize,
                   kBoxIconSize, 0, nullptr, DI_NORMAL);
    const HGDIOBJ previous = SelectObject(dc, m_font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    // Drawn in the device context and font it was measured in, and wrapped in the width it was
    // measured at, so its lines break where the measure broke them. The drawing may still be
    // wider than the measure: Wine draws a font's glyphs unsmoothed at the advances of their
    // unsmoothed outlines, some 3.5 % wider than it measures them at 120 pixels per inch (the
    // last word of a long line). Unclipped, the rest of a line goes into the box's margin.
    const TBounds& bounds = m_arrangement.text;
    RECT area{bounds.left, bounds.top, bounds.left + bounds.width, bounds.top + bounds.height};
    DrawTextW(dc, m_wideText.c_str(), static_cast<int>(m_wideText.size()), &area,
              kTextFormat | DT_NOCLIP);
    SelectObject(dc, previous);
    EndPaint(m_window, &paint);
}

} // namespace

void TMessageForm::Execute(const std::string& caption, TMessageIcon icon, const std::string& text)
{
    TMessageBoxWindow box(caption, icon, text);
    box.RunModal();
}

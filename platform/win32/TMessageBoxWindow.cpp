// The box window on the Win32 API: a window of our own in the system's message font, measured in
// its own device context, which the shared box recipe arranges and runs in its own modal loop.

#include "TMessageBoxWindow.h"

#include "BoxRules.h"
#include "BoxWindow.h"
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
constexpr DWORD kBoxStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kBoxExtendedStyle = WS_EX_DLGMODALFRAME;
constexpr UINT kTextFormat = DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX | DT_LEFT;

class TMessageBoxWindow;

// The box's keys, which it looks at before Windows' dialog navigation does. A member rather than
// a second base, which would cost the program the type information of multiple inheritance.
class TBoxKeys final : public TKeyTarget {
public:
    explicit TBoxKeys(TMessageBoxWindow& box) : m_box(box) {}
    bool TakeKey(const MSG& message) override;

private:
    TMessageBoxWindow& m_box;
};

class TMessageBoxWindow final : public TBoxWindow {
public:
    TMessageBoxWindow(const std::string& caption, TMessageIcon icon, const std::string& text);
    ~TMessageBoxWindow() override;

    int LineHeight() const override { return m_lineHeight; }
    TSize ButtonSizeHint() const override
    {
        return {m_okWidth, static_cast<int>(m_dialogButton.cy)};
    }
    int ButtonMinimumWidth() const override { return static_cast<int>(m_dialogButton.cx); }
    TBounds ScreenArea() const override;
    TSize LayOutText(int widthLimit, int heightLimit) override;
    int CaptionClientWidth(int margin) const override
    {
        return CaptionBarWidth(m_captionWidth, GetSystemMetrics(SM_CYCAPTION), margin);
    }
    TSize FrameSize(TSize client) const override;
    void Arrange(const TBoxArrangement& arrangement, TPoint frameCorner) override;
    void RunModal() override;
    void Beep() override { MessageBeep(0); }
    void PutOnClipboard(const std::string& text) override
    {
        PutTextOnClipboard(m_window, WideFromCp1252(text));
    }

    // Whether the key message was the box's.
    bool TakeKey(const MSG& message);
    // The messages of the box's window, from the first of CreateWindowExW on.
    LRESULT Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    void Paint();

    std::wstring m_wideText;
    HICON m_icon = nullptr;
    HFONT m_font = nullptr;
    NONCLIENTMETRICSW m_metrics{};
    int m_lineHeight = 0;
    SIZE m_dialogButton{}; // Windows' own dialog button in the box's font, the least width
    int m_okWidth = 0;
    int m_captionWidth = 0;
    TBoxArrangement m_arrangement{};
    HWND m_window = nullptr;
    HWND m_ok = nullptr;
    bool m_done = false;
    TBoxKeys m_keys{*this};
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
    : TBoxWindow(caption, icon, text), m_wideText(WideFromCp1252(WithLineBreaks(text, "\r\n")))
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
    const HMENU systemMenu = GetSystemMenu(m_window, FALSE);
    DeleteMenu(systemMenu, SC_MAXIMIZE, MF_BYCOMMAND);
    DeleteMenu(systemMenu, SC_MINIMIZE, MF_BYCOMMAND);
    DeleteMenu(systemMenu, SC_SIZE, MF_BYCOMMAND);
    DeleteMenu(systemMenu, SC_RESTORE, MF_BYCOMMAND);

    m_metrics.cbSize = sizeof m_metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof m_metrics, &m_metrics, 0);
    m_font = CreateFontIndirectW(&m_metrics.lfMessageFont);
    if (icon == TMessageIcon::Information)
        m_icon = LoadIconW(nullptr, IDI_INFORMATION);
    else if (icon == TMessageIcon::Error)
        m_icon = LoadIconW(nullptr, IDI_ERROR);

    // All but the text measured at once in the box's device context: the text waits for the
    // width the box recipe gives it.
    const HDC dc = GetDC(m_window);
    const HGDIOBJ previous = SelectObject(dc, m_font);
    TEXTMETRICW textMetrics{};
    GetTextMetricsW(dc, &textMetrics);
    SelectObject(dc, previous);
    m_lineHeight = textMetrics.tmHeight;
    m_dialogButton = DialogButtonSize(dc, m_font, m_lineHeight);
    // The OK caption with an average letter to either side.
    m_okWidth = static_cast<int>(::Measure(dc, m_font, WideFromCp1252(kBoxOkCaption)).cx) +
                2 * textMetrics.tmAveCharWidth;
    // Windows draws only the close box here, but a window manager that frames the box (Wine's,
    // for one) may draw minimise and maximise too, and in a title font of its own; so the
    // caption is measured in the larger of the system's caption font and a bold message font.
    const HFONT captionFont = CreateFontIndirectW(&m_metrics.lfCaptionFont);
    LOGFONTW boldMessage = m_metrics.lfMessageFont;
    boldMessage.lfWeight = FW_BOLD;
    const HFONT boldMessageFont = CreateFontIndirectW(&boldMessage);
    const std::wstring wideCaption = WideFromCp1252(caption);
    m_captionWidth = static_cast<int>(std::max(::Measure(dc, captionFont, wideCaption).cx,
                                               ::Measure(dc, boldMessageFont, wideCaption).cx));
    DeleteObject(boldMessageFont);
    DeleteObject(captionFont);
    ReleaseDC(m_window, dc);
    TKeyTarget::Attach(m_window, &m_keys);
}

TBounds TMessageBoxWindow::ScreenArea() const
{
    return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

TSize TMessageBoxWindow::LayOutText(int widthLimit, int)
{
    // Wrapped, never cut: the box grows with its text.
    const HDC dc = GetDC(m_window);
    const SIZE size = ::Measure(dc, m_font, m_wideText, widthLimit);
    ReleaseDC(m_window, dc);
    return {size.cx, size.cy};
}

TSize TMessageBoxWindow::FrameSize(TSize client) const
{
    RECT frame{0, 0, client.width, client.height};
    AdjustWindowRectEx(&frame, kBoxStyle, FALSE, kBoxExtendedStyle);
    return {frame.right - frame.left, frame.bottom - frame.top};
}

void TMessageBoxWindow::Arrange(const TBoxArrangement& arrangement, TPoint frameCorner)
{
    m_arrangement = arrangement;
    const TSize size = FrameSize(arrangement.client);
    SetWindowPos(m_window, nullptr, frameCorner.x, frameCorner.y, size.width, size.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    const TBounds& button = arrangement.button;
    m_ok = CreateWindowExW(0, L"BUTTON", WideFromCp1252(kBoxOkCaption).c_str(),
                           WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, button.left,
                           button.top, button.width, button.height, m_window, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
    SendMessageW(m_ok, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), FALSE);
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

bool TBoxKeys::TakeKey(const MSG& message)
{
    return m_box.TakeKey(message);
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
        return TakeCopyKey('C', modifiers.shift, modifiers.ctrl, modifiers.alt);
    case VK_TAB:
        return true; // the one button keeps the focus
    }
    return false;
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

std::unique_ptr<TBoxWindow> NewBoxWindow(const std::string& caption, TMessageIcon icon,
                                         const std::string& text)
{
    return std::make_unique<TMessageBoxWindow>(caption, icon, text);
}

// TForm on Qt: a window (TFormWidget) and the controls' widgets, built from the stored layout,
// and the layout's window settings on it.

#include "TForm.h"

#include "ControlWidgets.h"
#include "Fonts.h"
#include "OwnCaptionBar.h"
#include "QtText.h"
#include "TBitBtn.h"
#include "TEdit.h"
#include "TFormWidget.h"
#include "TGroupBox.h"
#include "TLabel.h"
#include "TNativeControl.h"
#include "TNativeForm.h"
#include "TPanel.h"
#include "X11Window.h"

#include <QScreen>
#include <QWindow>
#include <memory>
#include <stdexcept>

namespace {

void ShowCaption(const TControl& control)
{
    const TControlDescription& description = control.Description();
    QWidget& widget = QtWidget(control);
    switch (description.controlClass) {
    case TControlClass::Panel:
    case TControlClass::Label:
        static_cast<QLabel&>(widget).setText(FromCp1252(description.caption));
        break;
    case TControlClass::GroupBox:
        static_cast<QGroupBox&>(widget).setTitle(FromCp1252(description.caption));
        break;
    case TControlClass::Edit:
        static_cast<QLineEdit&>(widget).setText(FromCp1252(description.caption));
        break;
    case TControlClass::BitBtn: {
        auto& button = static_cast<const TBitBtn&>(control);
        QtWidget(button).setText(FromCp1252(button.Caption()));
        QtWidget(button).SetKind(button.Kind());
        break;
    }
    }
}

// The widget of a control of the description's class, below `parent`.
TNativeControl& NewControlWidget(const TControlDescription& description, QWidget* parent)
{
    switch (description.controlClass) {
    case TControlClass::Panel:
        return *new TPanelWidget(parent);
    case TControlClass::GroupBox:
        return *new TGroupBoxWidget(parent);
    case TControlClass::Label:
        return *new TLabelWidget(parent);
    case TControlClass::Edit:
        return *new TEditWidget(parent);
    case TControlClass::BitBtn:
        return *new TBitBtnWidget(parent);
    }
    throw std::logic_error("a control of an unknown class");
}

// Shows the layout on the controls' widgets: each one's name, bounds, caption, font, colour,
// kind and buddy, and the labels sized to their text. The window itself is left to the window
// settings.
void ShowLayout(const TForm& form)
{
    const auto& controls = form.Controls();
    for (const auto& control : controls) {
        const TControlDescription& description = control->Description();
        QWidget& widget = QtWidget(*control);
        widget.setObjectName(QString::fromLatin1(description.name));
        const TBounds& b = description.bounds;
        widget.setGeometry(b.left, b.top, b.width, b.height);
        if (description.hasFont)
            SetLayoutFont(widget, description.font);
        ShowCaption(*control);
    }
    // A label's buddy may come after it in the layout.
    for (const auto& control : controls) {
        const char* buddy = control->Description().buddy;
        if (control->ControlClass() != TControlClass::Label || !buddy)
            continue;
        if (const TControl* other = form.FindControl(buddy))
            QtWidget(static_cast<const TLabel&>(*control)).setBuddy(&QtWidget(*other));
    }
    // Labels take the size of their text once it is there.
    for (const auto& control : controls)
        if (control->ControlClass() == TControlClass::Label)
            QtWidget(static_cast<const TLabel&>(*control)).AdjustBounds();
}
// A step of the size that no screen can hold, for a window that already fills its screen.
constexpr int kNoResizeStep = 0x7fff;

// The step from the fixed size straight to the size that fills the work area of the window's
// screen with the frame: a drag of the frame cannot reach it, and a window manager that keeps
// to the steps also when it maximises (KWin) can still fill the area; the others leave the steps
// out then.
QSize StepToFill(const QWidget& window, QSize fixed, QMargins frame)
{
    const QSize room = window.screen()->availableGeometry().size().shrunkBy(frame);
    return {room.width() > fixed.width() ? room.width() - fixed.width() : kNoResizeStep,
            room.height() > fixed.height() ? room.height() - fixed.height() : kNoResizeStep};
}

Qt::WindowFlags FlagsFor(unsigned borderIcons)
{
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (borderIcons & biSystemMenu)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (borderIcons & biMinimize)
        flags |= Qt::WindowMinimizeButtonHint;
    if (borderIcons & biMaximize)
        flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}

// The window settings of a stored layout on a Qt window: caption, the caption bar's boxes, the
// border (a single border keeps the window at its size), the button-face colour and the client
// size. Where the window first stands is the first showing's (FormShowing).
void ApplyWindowSettings(TFormWidget& window, const TFormDescription& layout)
{
    window.setObjectName(QString::fromLatin1(layout.name));
    window.setWindowTitle(FromCp1252(layout.caption));
    window.setBackgroundRole(QPalette::Button);
    window.setAutoFillBackground(true);
    window.setWindowFlags(FlagsFor(layout.borderIcons));
    FrameWindowOurselves(window, {.icon = (layout.borderIcons & biSystemMenu) != 0,
                                  .minimise = (layout.borderIcons & biMinimize) != 0,
                                  .maximise = (layout.borderIcons & biMaximize) != 0,
                                  .close = (layout.borderIcons & biSystemMenu) != 0});
    SetClientSize(window, layout, QSize(layout.bounds.width, layout.bounds.height));
}

// The decorations part of OfferMaximiseOnly: the size hints and the frame without a resize
// handle, which the window manager's frame depends on; whether the window is offered that.
bool SettleMaximiseOnlyDecorations(TFormWidget& window, const TFormDescription& layout)
{
    if (layout.borderStyle != TFormBorderStyle::bsSingle || !(layout.borderIcons & biMaximize) ||
        !OnX11())
        return false;
    // A window of one fixed size cannot be maximised either, so the window manager is told
    // instead that the window grows only in one step, from its size to the size that fills the
    // screen (OfferMaximiseOnly), which leaves a drag of its frame nothing to change. Window
    // managers offer to maximise only a window that they may resize, so the resize function
    // stays; window managers that heed the decorations hint draw no handle for it (openbox does
    // draw one, whose drag changes nothing either).
    const QSize fixed = window.size();
    window.setMinimumSize(fixed);
    window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    window.setBaseSize(fixed);
    HideResizeHandle(window);
    return true;
}

// On X11, settles the window's decorations and asks the window manager for its frame at once,
// so that its answer is there by the first showing (FrameExtentsBeforeMapping).
void AskForFrameEarly(TFormWidget& window, const TFormDescription& layout)
{
    if (!OnX11())
        return;
    AskAboutWindowManager(window);
    SettleMaximiseOnlyDecorations(window, layout);
    AskForFrameExtents(window);
}

} // namespace

void SetClientSize(TFormWidget& window, const TFormDescription& layout, QSize size)
{
    window.ClientArea().resize(size);
    const QSize whole = size.grownBy(OwnFrameMargins());
    window.setMinimumSize(0, 0);
    window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    window.resize(whole);
    if (layout.borderStyle == TFormBorderStyle::bsSingle)
        window.setFixedSize(whole);
}

void OfferMaximiseOnly(TFormWidget& window, const TFormDescription& layout)
{
    if (!SettleMaximiseOnlyDecorations(window, layout))
        return;
    const QSize fixed = window.size();
    // The step follows the frame, asked for once the decorations are settled, which some window
    // managers tell only once they have framed the window, and the screen the window stands on.
    const auto known =
        std::make_shared<QMargins>(FrameExtentsBeforeMapping(window).value_or(QMargins()));
    window.setSizeIncrement(StepToFill(window, fixed, *known));
    WatchFrameExtents(window, [&window, fixed, known](QMargins told) {
        *known = told;
        window.setSizeIncrement(StepToFill(window, fixed, told));
    });
    QObject::connect(
        window.windowHandle(), &QWindow::screenChanged, &window,
        [&window, fixed, known] { window.setSizeIncrement(StepToFill(window, fixed, *known)); });
}

TForm::TForm(const TFormDescription& layout)
    : m_layout(&layout), m_native(std::make_unique<TNativeForm>(*this))
{
    UseAsApplicationFont(LayoutFont(layout.font));
    SetLayoutFont(*m_native, layout.font);
    ApplyWindowSettings(*m_native, layout);
    // The window manager works out the frame while the controls are built, so the first showing,
    // which centres the window with its frame, finds the answer there.
    AskForFrameEarly(*m_native, layout);
    // Parents come before their children in the layout.
    for (const TControlDescription& description : layout.controls) {
        QWidget* parent =
            description.parent < 0
                ? &m_native->ClientArea()
                : &QtWidget(*m_controls.at(static_cast<std::size_t>(description.parent)));
        TNativeControl& native = NewControlWidget(description, parent);
        native.SetControl(AddControl(description, native));
    }
    ShowLayout(*this);
    m_native->WatchControls();
}

TForm::~TForm()
{
    // The window and the controls' widgets go first, while the controls that they name are still
    // there.
    m_native.reset();
}

void TForm::Show()
{
    m_native->show();
}

void TForm::Close()
{
    m_native->close();
}

bool TakesInput(const TControl& control)
{
    const QWidget& widget = QtWidget(control);
    return widget.isEnabled() && widget.isVisibleTo(widget.window());
}

TFormWidget& QtWidget(const TForm& form)
{
    return form.Native();
}

QWidget& QtWidget(const TControl& control)
{
    return control.Native().Widget();
}

TControl* ControlOf(const QWidget* widget)
{
    const auto* native = dynamic_cast<const TNativeControl*>(widget);
    return native ? native->Control() : nullptr;
}

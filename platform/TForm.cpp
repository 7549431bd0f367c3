#include "platform/TForm.h"

#include "platform/BoxGeometry.h"
#include "platform/ControlScaling.h"
#include "platform/Cp1252.h"
#include "platform/MulDiv.h"
#include "platform/TApplication.h"
#include "platform/TBitBtn.h"
#include "platform/TFormReader.h"
#include "platform/TLabel.h"
#include "platform/X11Window.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QKeyEvent>
#include <QScreen>
#include <algorithm>
#include <stdexcept>

namespace {

// A step of the size that no screen can hold: a window manager that keeps to the steps can only
// give such a window its base size, except when it maximises it, where the steps do not count.
constexpr int kNoResizeStep = 0x7fff;

std::runtime_error LayoutError(const QString& what)
{
    return std::runtime_error(what.toStdString());
}

bool Contains(const QString& list, const char* item)
{
    return list.split(QLatin1Char(','), Qt::SkipEmptyParts).contains(QLatin1String(item));
}

// The character after the single ampersand of a caption, or a null character.
QChar AccessLetter(const QString& caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&'))
            continue;
        if (caption[i + 1] != QLatin1Char('&'))
            return caption[i + 1];
        ++i;
    }
    return {};
}

// Qt presents a plain widget to screen readers as a client area (AT-SPI's "filler"); a form is
// a window of its own, and a reader announces it as one.
QAccessibleInterface* FormAccessible(const QString& className, QObject* object)
{
    if (className != QLatin1String("TForm") || !object || !object->isWidgetType())
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
}

} // namespace

TForm::TForm(QWidget* parent) : QWidget(parent, Qt::Window)
{
    [[maybe_unused]] static const bool accessibleAsWindow =
        (QAccessible::installFactory(FormAccessible), true);
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    m_focusFollower = connect(qApp, &QApplication::focusChanged, this,
                              [this](QWidget*, QWidget* now) { FrameButtonForFocus(now); });
}

TForm::~TForm()
{
    // The controls are destroyed after this form has stopped being a TForm, and moving the
    // focus away from them must no longer reach it.
    disconnect(m_focusFollower);
}

void TForm::LoadLayout(const QString& path, std::initializer_list<FieldBinding> fields,
                       std::initializer_list<HandlerBinding> handlers)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw LayoutError(QStringLiteral("cannot read the layout ") + path);
    const QStringList tabOrder = ReadLayout(*this, file.readAll());
    ApplyStoredFonts(this);
    // Window flags rebuild the focus chain, so the tab order comes after them.
    ApplyWindowSettings();
    ApplyTabOrder(tabOrder);

    for (const FieldBinding& field : fields) {
        auto* control = findChild<QWidget*>(QString::fromLatin1(field.name));
        if (!control || !field.bind(control))
            throw LayoutError(QStringLiteral("the layout lacks the control ") +
                              QString::fromLatin1(field.name));
    }
    for (TBitBtn* button : findChildren<TBitBtn*>()) {
        if (!m_defaultButton && button->isDefault())
            m_defaultButton = button;
        if (button->onClickName().isEmpty())
            continue;
        const auto* handler =
            std::find_if(handlers.begin(), handlers.end(), [button](const HandlerBinding& h) {
                return button->onClickName() == QLatin1String(h.name);
            });
        if (handler == handlers.end())
            throw LayoutError(QStringLiteral("the layout names the unknown handler ") +
                              button->onClickName());
        button->OnClick = handler->handler;
    }
    for (TLabel* label : findChildren<TLabel*>())
        label->AdjustBounds();
    SetClientSize(size());
}

void TForm::ApplyTabOrder(const QStringList& names)
{
    QWidget* previous = nullptr;
    for (const QString& name : names) {
        auto* control = findChild<QWidget*>(name);
        if (!control)
            throw LayoutError(QStringLiteral("the tab order names the unknown control ") + name);
        if (previous)
            setTabOrder(previous, control);
        previous = control;
        m_tabOrder << control;
    }
}

void TForm::ApplyWindowSettings()
{
    if (const QVariant density = property("pixelsPerInch"); density.isValid())
        m_designPixelsPerInch = density.toInt();
    if (const QVariant height = property("textHeight"); height.isValid())
        m_designTextHeight = height.toInt();
    m_fixedSize = property("borderStyle").toString() == QLatin1String("bsSingle");
    m_centred = property("position").toString() == QLatin1String("poScreenCenter");

    const QString icons = property("borderIcons").toString();
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (Contains(icons, "biSystemMenu"))
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (Contains(icons, "biMinimize"))
        flags |= Qt::WindowMinimizeButtonHint;
    if (Contains(icons, "biMaximize")) {
        flags |= Qt::WindowMaximizeButtonHint;
        m_maximizable = true;
    }
    setWindowFlags(flags);
}

void TForm::SetClientSize(QSize size)
{
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(size);
    if (m_fixedSize)
        setFixedSize(size);
}

void TForm::OfferMaximiseOnly()
{
    // A window of one fixed size cannot be maximised either, so the window manager is told
    // instead that the window grows only in steps too large for any screen, which leaves a drag
    // of its frame nothing to change. Window managers offer to maximise only a window that they
    // may resize, so the resize function stays; window managers that heed the decorations hint
    // draw no handle for it (openbox does draw one, whose drag changes nothing either).
    const QSize fixed = size();
    setMinimumSize(fixed);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setBaseSize(fixed);
    setSizeIncrement(kNoResizeStep, kNoResizeStep);
    HideResizeHandle(*this);
}

void TForm::ScaleToScreen(int pixelsPerInch)
{
    if (m_scaled)
        return;
    m_scaled = true;

    if (pixelsPerInch != m_designPixelsPerInch && font().pixelSize() > 0) {
        QFont windowFont = font();
        windowFont.setPixelSize(
            MulDiv(windowFont.pixelSize(), pixelsPerInch, m_designPixelsPerInch));
        setFont(windowFont);
    }
    const int textHeight = QFontMetrics(font()).height();
    if (textHeight == m_designTextHeight)
        return;
    ScaleControls(*this, textHeight, m_designTextHeight);
    SetClientSize(QSize(MulDiv(width(), textHeight, m_designTextHeight),
                        MulDiv(height(), textHeight, m_designTextHeight)));
}

void TForm::showEvent(QShowEvent* event)
{
    if (!m_shownBefore) {
        m_shownBefore = true;
        ScaleToScreen(qRound(screen()->logicalDotsPerInch()));
        if (m_fixedSize && m_maximizable && OnX11())
            OfferMaximiseOnly();
        if (Application && Application->MainForm() == this)
            SetIconName(*this, FromCp1252(Application->Title()));
        if (m_centred)
            CentreOnItsScreen(*this);
        if (!focusWidget())
            FocusFirstTabStop();
    }
    QWidget::showEvent(event);
}

void TForm::FocusFirstTabStop()
{
    // Qt's focus chain is a ring that starts at whichever control was created first, so the
    // start of the tab order comes from the layout's own list.
    for (QWidget* control : m_tabOrder) {
        if ((control->focusPolicy() & Qt::TabFocus) && control->isEnabled() &&
            !control->isHidden()) {
            control->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void TForm::FrameButtonForFocus(QWidget* focused)
{
    if (!focused || focused->window() != this)
        return;
    const TBitBtn* target = ButtonForEnter(focused);
    for (TBitBtn* button : findChildren<TBitBtn*>())
        button->setDefault(button == target);
}

TBitBtn* TForm::ButtonForEnter(QWidget* focused) const
{
    auto* button = qobject_cast<TBitBtn*>(focused);
    return button ? button : m_defaultButton;
}

void TForm::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && modifiers == Qt::NoModifier) {
        TBitBtn* target = ButtonForEnter(focusWidget());
        if (target && target->isEnabled())
            target->click();
        return;
    }
    if (PressAccessLetter(event))
        return;
    QWidget::keyPressEvent(event);
}

bool TForm::PressAccessLetter(const QKeyEvent* event)
{
    // A button takes no characters, so while one has focus a letter alone is an access key.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (!qobject_cast<TBitBtn*>(focusWidget()) || (modifiers & ~Qt::ShiftModifier) ||
        event->text().size() != 1)
        return false;
    const QChar typed = event->text().front().toCaseFolded();
    for (TBitBtn* button : findChildren<TBitBtn*>()) {
        if (AccessLetter(button->text()).toCaseFolded() == typed && button->isEnabled() &&
            button->isVisible()) {
            button->click();
            return true;
        }
    }
    return false;
}

void TForm::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    if (Application && Application->MainForm() == this)
        Application->Terminate();
}

/*
 * Answers screen readers for the program's widgets and menu entries with interfaces of its own in
 * place of Qt's. InstallAccessibles registers one factory; Qt calls it when an object's interface
 * is first wanted, and it chooses a class by the object's type or returns null, which leaves the
 * object to Qt. The classes here read the live widget at each call and keep no copies, so a
 * changed caption or state shows at the next question. Menus and their entries find each other
 * through Qt's query function, which leads back through the same factory.
 */
#include "Accessibles.h"

#include "AccessibleGeometry.h"
#include "ControlWidgets.h"
#include "TEditAccessible.h"
#include "TFormWidget.h"
#include "TMessageFormWidget.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTextDocument>

namespace {

using TWidgetAccessible = TOnScreenAccessible<QAccessibleWidget>;

// A caption as it is read: "&Los geht's!" is "Los geht's!", "&&" an ampersand.
QString WithoutAccessMark(const QString& caption)
{
    QString read;
    read.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // The index moves on only at an ampersand, and the character after it is then kept
        // whatever it is, so a doubled one leaves one. An ampersand at the very end has nothing to
        // mark and is dropped; the check stops the loop before it reads past the end.
        if (caption[i] == QLatin1Char('&') && ++i == caption.size())
            break;
        read += caption[i];
    }
    return read;
}

// A push button: named by its caption, pressed by its action and its access key.
class TButtonAccessible : public TWidgetAccessible {
public:
    explicit TButtonAccessible(QAbstractButton* button)
        : TWidgetAccessible(button, QAccessible::Button)
    {}

    QString text(QAccessible::Text t) const override
    {
        // A name set on the widget wins over the caption; the base class then answers with it.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return WithoutAccessMark(Button()->text());
        if (t == QAccessible::Accelerator)
            return AccessKey().toString(QKeySequence::NativeText);
        return TWidgetAccessible::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = TWidgetAccessible::state();
        state.pressed = Button()->isDown();
        // The default flag exists only on push buttons, while the constructor takes any abstract
        // button.
        if (const auto* push = qobject_cast<const QPushButton*>(Button()))
            state.defaultButton = push->isDefault();
        return state;
    }

    QStringList actionNames() const override
    {
        QStringList names;
        // A disabled button does not offer the press, but still lists what the base class offers,
        // such as taking the focus.
        if (widget()->isEnabled())
            names << pressAction();
        return names + TWidgetAccessible::actionNames();
    }

    void doAction(const QString& action) override
    {
        if (action != pressAction()) {
            TWidgetAccessible::doAction(action);
            return;
        }
        // Asked again at the moment of pressing, as the button may have been disabled since its
        // actions were listed. The click runs directly connected handlers before it returns.
        if (widget()->isEnabled())
            Button()->click();
    }

    QStringList keyBindingsForAction(const QString& action) const override
    {
        if (action == pressAction() && !AccessKey().isEmpty())
            return {AccessKey().toString(QKeySequence::NativeText)};
        return TWidgetAccessible::keyBindingsForAction(action);
    }

private:
    QAbstractButton* Button() const { return static_cast<QAbstractButton*>(widget()); }
    // Worked out from the caption each time: "&Los geht's!" gives Alt+L, and a caption without a
    // mark gives an empty sequence, for which no key binding of the press is reported.
    QKeySequence AccessKey() const { return QKeySequence::mnemonic(Button()->text()); }
};

// A label or panel: its text, or an image (a box's icon) named by its accessible name.
class TLabelAccessible : public TWidgetAccessible, public QAccessibleImageInterface {
public:
    explicit TLabelAccessible(QLabel* label) : TWidgetAccessible(label, QAccessible::StaticText) {}

    QAccessible::Role role() const override
    {
        // Decided at each call, overriding the role given to the constructor, because a label can
        // change between image and text while its interface lives on.
        return IsImage() ? QAccessible::Graphic : QAccessible::StaticText;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name || !widget()->accessibleName().isEmpty())
            return TWidgetAccessible::text(t);
        QString shown = Label()->text();
        // Text with markup is turned into plain text, or the reader would speak the markup. For
        // AutoText the same Qt test decides as when the label draws itself.
        if (Label()->textFormat() == Qt::RichText ||
            (Label()->textFormat() == Qt::AutoText && Qt::mightBeRichText(shown))) {
            QTextDocument document;
            document.setHtml(shown);
            shown = document.toPlainText();
        }
        // QLabel treats an ampersand as an access mark only when it has a buddy. Without one "A &
        // B" is shown as it stands and must be read so; stripping it would lose the ampersand.
        return Label()->buddy() ? WithoutAccessMark(shown) : shown;
    }

    QList<std::pair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override
    {
        auto related = TWidgetAccessible::relations(match);
        // The match is a set of flags, so the buddy is added only when Labelled is among them, and
        // left out when it has no interface.
        if ((match & QAccessible::Labelled) && Label()->buddy())
            if (QAccessibleInterface* buddy =
                    QAccessible::queryAccessibleInterface(Label()->buddy()))
                related.append({buddy, QAccessible::Labelled});
        return related;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // Offered only while the label is an image, so that it agrees with role(). The cast is
        // needed because the image interface is a second base class: a bare this would become a
        // void pointer to the wrong part of the object.
        if (type == QAccessible::ImageInterface && IsImage())
            return static_cast<QAccessibleImageInterface*>(this);
        return TWidgetAccessible::interface_cast(type);
    }

    // QAccessibleImageInterface
    QString imageDescription() const override { return widget()->toolTip(); }
    // Size and position come from rect(), so both are in the screen's pixels.
    QSize imageSize() const override { return rect().size(); }
    QPoint imagePosition() const override { return rect().topLeft(); }

private:
    QLabel* Label() const { return static_cast<QLabel*>(widget()); }
    bool IsImage() const { return !Label()->pixmap().isNull() && Label()->text().isEmpty(); }
};

// A group box: a grouping named by its caption.
class TGroupBoxAccessible : public TWidgetAccessible {
public:
    explicit TGroupBoxAccessible(QGroupBox* box) : TWidgetAccessible(box, QAccessible::Grouping) {}

    QString text(QAccessible::Text t) const override
    {
        const auto* box = static_cast<const QGroupBox*>(widget());
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return WithoutAccessMark(box->title());
        // A tooltip stands in for the description only while none is set on the group box.
        if (t == QAccessible::Description && widget()->accessibleDescription().isEmpty())
            return widget()->toolTip();
        return TWidgetAccessible::text(t);
    }
};

// The standard box: an alert named by its caption, its text its value.
class TMessageBoxAccessible : public TWidgetAccessible {
public:
    explicit TMessageBoxAccessible(QMessageBox* box)
        : TWidgetAccessible(box, QAccessible::AlertMessage)
    {}

    QString text(QAccessible::Text t) const override
    {
        const auto* box = static_cast<const QMessageBox*>(widget());
        if (t == QAccessible::Value)
            return box->text();
        if (t == QAccessible::Help)
            return box->informativeText();
        return TWidgetAccessible::text(t);
    }
};

// An entry of a popup menu (the field's context menu): named by its text without the access
// mark and the key, where the menu shows it.
class TMenuItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    TMenuItemAccessible(QMenu* menu, QAction* action) : m_menu(menu), m_action(action) {}

    // Both pointers turn null when Qt destroys the menu or the entry, while a screen reader may
    // still hold this interface. The methods that read the menu or the entry check for this first.
    bool isValid() const override { return m_menu && m_action; }
    QObject* object() const override { return m_action; }
    QWindow* window() const override { return m_menu ? m_menu->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override
    {
        return QAccessible::queryAccessibleInterface(m_menu);
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        // A menu text may carry its key after a tab; only the part before it is the name, so
        // "&Copy", a tab and "Ctrl+C" is read as "Copy".
        if (t == QAccessible::Name)
            return WithoutAccessMark(m_action->text().section(QLatin1Char('\t'), 0, 0));
        if (t == QAccessible::Accelerator)
            return m_action->shortcut().toString(QKeySequence::NativeText);
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}

    QAccessible::Role role() const override
    {
        return m_action && m_action->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            // With the menu or the entry gone nothing else can be asked, so only the invalid flag
            // is set.
            state.invalid = true;
            return state;
        }
        // An entry of a closed menu counts as invisible even when the entry itself is not hidden.
        state.invisible = !m_action->isVisible() || !m_menu->isVisible();
        state.disabled = !m_action->isEnabled();
        state.focusable = !m_action->isSeparator();
        // Entries are not widgets and never hold the keyboard focus; the menu's active entry
        // stands for the focused one.
        state.focused = m_menu->activeAction() == m_action;
        state.checkable = m_action->isCheckable();
        state.checked = m_action->isChecked();
        return state;
    }

    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect inMenu = m_menu->actionGeometry(m_action);
        // The entry's place is relative to the menu, so its corner is first moved to the screen
        // and then scaled together with the size. On an X11 screen with origin 0, 0 and ratio 2,
        // an entry at 100, 50 of 80 x 20 is reported at 200, 100 with 160 x 40.
        return ScreenPixels(*m_menu, QRect(m_menu->mapToGlobal(inMenu.topLeft()), inMenu.size()));
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    // QAccessibleActionInterface
    QStringList actionNames() const override
    {
        // Separators and disabled entries have no action; doAction relies on this list, so they
        // cannot be triggered through it either.
        if (!isValid() || m_action->isSeparator() || !m_action->isEnabled())
            return {};
        return {pressAction()};
    }
    void doAction(const QString& action) override
    {
        if (action == pressAction() && !actionNames().isEmpty())
            m_action->trigger();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<QMenu> m_menu;
    QPointer<QAction> m_action;
};

// A popup menu: its entries are the program's own interfaces, so that they too stand where the
// menu shows them.
class TMenuAccessible : public TWidgetAccessible {
public:
    explicit TMenuAccessible(QMenu* menu) : TWidgetAccessible(menu, QAccessible::PopupMenu) {}

    // Counts separators and hidden entries too, so that the count, child and indexOfChild all use
    // the same positions in the menu's action list.
    int childCount() const override { return static_cast<int>(Menu()->actions().size()); }
    QAccessibleInterface* child(int index) const override
    {
        const QList<QAction*> actions = Menu()->actions();
        if (index < 0 || index >= actions.size())
            return nullptr;
        // Goes through ProgramAccessible, which finds the menu again by MenuOf; Qt keeps the
        // interface, so a later query gives the same one.
        return QAccessible::queryAccessibleInterface(actions.at(index));
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // Compares the objects behind the interfaces; a child that is no entry of this menu gives
        // -1.
        return child ? static_cast<int>(Menu()->actions().indexOf(child->object())) : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        // The point and the entries' rectangles are both in the screen's pixels, so they compare
        // directly, with no scaling here.
        for (int i = 0; i < childCount(); ++i)
            if (QAccessibleInterface* entry = child(i); entry && entry->rect().contains(x, y))
                return entry;
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override
    {
        if (QAction* active = Menu()->activeAction())
            return QAccessible::queryAccessibleInterface(active);
        return nullptr;
    }

private:
    QMenu* Menu() const { return static_cast<QMenu*>(widget()); }
};

// The menu an action is an entry of, or none.
QMenu* MenuOf(QAction& action)
{
    // An action can also belong to widgets that are not menus, which are passed over. If it is in
    // several menus the first one found is used, and the entry's place and state are taken from
    // that one.
    for (QObject* holder : action.associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(holder))
            return menu;
    return nullptr;
}

// The interface of every widget of the program's windows. Asked once for each class of the
// widget's, most derived first; it answers the first time, by what the widget is.
QAccessibleInterface* ProgramAccessible(const QString& className, QObject* object)
{
    // Only the object's own class name is answered. The type tests below cover derived classes as
    // well, so the later calls with base class names could only repeat the same result.
    if (!object || className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    if (auto* action = qobject_cast<QAction*>(object)) {
        QMenu* menu = MenuOf(*action);
        // An action outside any menu has no place on the screen to report, so it is left to Qt.
        return menu ? new TMenuItemAccessible(menu, action) : nullptr;
    }
    if (!object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    // Qt presents a plain widget to screen readers as a client area (AT-SPI's "filler"); a form
    // is a window of its own. The message form is an alert, as the standard box is: a reader
    // reads an alert's text whole when it opens, where of a dialog it reads only the name and
    // the focused button.
    if (qobject_cast<TFormWidget*>(widget))
        return new TWidgetAccessible(widget, QAccessible::Window);
    if (qobject_cast<TMessageFormWidget*>(widget))
        return new TWidgetAccessible(widget, QAccessible::AlertMessage);
    if (auto* box = qobject_cast<QMessageBox*>(widget))
        return new TMessageBoxAccessible(box);
    if (auto* edit = qobject_cast<TEditWidget*>(widget))
        return new TEditAccessible(edit);
    if (auto* button = qobject_cast<QPushButton*>(widget))
        return new TButtonAccessible(button);
    if (auto* label = qobject_cast<QLabel*>(widget))
        return new TLabelAccessible(label);
    if (auto* group = qobject_cast<QGroupBox*>(widget))
        return new TGroupBoxAccessible(group);
    if (auto* menu = qobject_cast<QMenu*>(widget))
        return new TMenuAccessible(menu);
    if (qobject_cast<QDialogButtonBox*>(widget))
        return new TWidgetAccessible(widget, QAccessible::Grouping);
    // Any other widget is left to Qt's own interfaces. An interface returned above belongs to Qt,
    // which deletes it with its object.
    return nullptr;
}

} // namespace

void InstallAccessibles()
{
    // The static is initialised once, so calling this again does not register the factory a second
    // time. The comma supplies a value to store, as installFactory returns none.
    [[maybe_unused]] static const bool installed =
        (QAccessible::installFactory(ProgramAccessible), true);
}

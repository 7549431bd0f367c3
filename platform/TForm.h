#pragma once

#include <QWidget>
#include <functional>
#include <initializer_list>

class TBitBtn;

// A window built from a stored layout. Before it is first shown it is scaled to the screen's
// density and placed as the layout says. Enter presses the focused button, or the default button
// from any other control; a button's access letter alone presses it while a button has focus.
class TForm : public QWidget {
    Q_OBJECT

public:
    explicit TForm(QWidget* parent = nullptr);
    ~TForm() override;

    // Scales the layout for a screen of this many pixels per inch; done once, before the first
    // show (which passes the screen's own density).
    void ScaleToScreen(int pixelsPerInch);

    TBitBtn* DefaultButton() const { return m_defaultButton; }

protected:
    // Binds one field of the form to the control of that name in the layout.
    struct FieldBinding {
        const char* name;
        std::function<bool(QWidget*)> bind;
    };
    template <class Control> static FieldBinding Field(const char* name, Control*& field)
    {
        return {name, [&field](QWidget* control) {
                    field = qobject_cast<Control*>(control);
                    return field != nullptr;
                }};
    }

    // A handler that the layout's buttons name in their onClick property.
    struct HandlerBinding {
        const char* name;
        std::function<void()> handler;
    };

    // Builds the form from the layout at path (a Qt resource or file), binds the fields and
    // wires the handlers. A layout that lacks a field or names an unknown handler throws.
    void LoadLayout(const QString& path, std::initializer_list<FieldBinding> fields,
                    std::initializer_list<HandlerBinding> handlers);

    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void ApplyWindowSettings();
    void ApplyTabOrder(const QStringList& names);
    void SetClientSize(QSize size);
    // Where the window system allows it (X11), the fixed-size window can be maximised and
    // restored but still not resized by dragging its frame.
    void OfferMaximiseOnly();
    void FocusFirstTabStop();
    // The focused button, or the default button while any other control has the focus.
    TBitBtn* ButtonForEnter(QWidget* focused) const;
    void FrameButtonForFocus(QWidget* focused);
    bool PressAccessLetter(const QKeyEvent* event);

    QMetaObject::Connection m_focusFollower;
    QList<QWidget*> m_tabOrder;
    TBitBtn* m_defaultButton = nullptr;
    bool m_fixedSize = false;
    bool m_centred = false;
    bool m_maximizable = false;
    bool m_scaled = false;
    bool m_shownBefore = false;
    int m_designPixelsPerInch = 96;
    int m_designTextHeight = 13;
};

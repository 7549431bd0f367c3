#pragma once

#include <QMetaObject>
#include <QWidget>

class QKeyEvent;
class TForm;

// The Qt window of a form. It turns the window's events into the form's rules and applies what
// they return: the first showing (FormShowing), each key before the focused control sees it,
// Tab and Shift+Tab, the default frame on the button that Enter would press, and closing. Screen
// readers announce it as a window of its own.
class TFormWidget : public QWidget {
    Q_OBJECT

public:
    explicit TFormWidget(TForm& form);
    ~TFormWidget() override;

    TForm& Form() const { return m_form; }

    // What the form's controls stand on: the window itself, or, where the program draws the
    // window's frame and caption bar itself (OwnCaptionBar.h), the client area inside them.
    QWidget& ClientArea() { return m_client ? *m_client : *this; }

    // Lets the form's key rules see the keys of every control's widget first; called once the
    // controls are made.
    void WatchControls();

    // Set once the layout is scaled to a screen; it is scaled no second time.
    bool scaled = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Clicks the button that the key presses by the form's key rules; whether the key was the
    // form's.
    bool TakeKey(const QKeyEvent& event);
    void FrameButtonForFocus(QWidget* focused);

    TForm& m_form;
    QWidget* m_client = nullptr;
    QMetaObject::Connection m_defaultFrame;
    bool m_shownBefore = false;
};

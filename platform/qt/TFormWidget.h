#pragma once

#include "TFormDescription.h"

#include <QMetaObject>
#include <QSize>
#include <QWidget>

class QKeyEvent;
class TForm;
struct TKeyPress;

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
    // Does what the form's key dispatch answers for the key; whether the key was the form's.
    bool TakeKey(const TKeyPress& key);
    void FrameButtonForFocus(QWidget* focused);

    TForm& m_form;
    QWidget* m_client = nullptr;
    QMetaObject::Connection m_defaultFrame;
    bool m_shownBefore = false;
};

// The window settings that the first showing applies again, once the layout is scaled (with
// TForm, TForm.cpp).

// Gives the window that client size; a form with a single border keeps it.
void SetClientSize(TFormWidget& window, const TFormDescription& layout, QSize size);

// Where the window system allows it (X11), a window with a single border and a maximise box can
// be maximised, filling the work area, and restored but still not resized by dragging its frame.
// Done when it is first shown, once its size is final, before the frame is asked for.
void OfferMaximiseOnly(TFormWidget& window, const TFormDescription& layout);

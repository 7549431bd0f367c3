#pragma once

#include <QPointer>
#include <QWidget>

// Notes the active window and its focused control when a modal box opens, and gives both back
// when the box has closed, whatever the window manager does meanwhile.
class TFocusKeeper {
public:
    TFocusKeeper();
    ~TFocusKeeper();
    TFocusKeeper(const TFocusKeeper&) = delete;
    TFocusKeeper& operator=(const TFocusKeeper&) = delete;

    QWidget* Window() const { return m_window; }

private:
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_focused;
};

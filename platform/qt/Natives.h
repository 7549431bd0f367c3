#pragma once

// The Qt side of the platform interface's objects: what TApplication, TForm and TControl hold of
// the toolkit, and the way from either side to the other. Tests use it to reach the widgets.

#include "PlatformStart.h"
#include "TFormWidget.h"

#include <QApplication>

class TBitBtn;
class TBitBtnWidget;
class TControl;
class TEdit;
class TEditWidget;
class TForm;
class TGroupBox;
class TGroupBoxWidget;
class TLabel;
class TLabelWidget;
class TPanel;
class TPanelWidget;

// Qt's application object, made with the program's name as its only argument: the program takes
// nothing from its command line, and Qt parses no options from it (TPlatformStart).
class TNativeApplication {
public:
    TNativeApplication();
    TNativeApplication(const TNativeApplication&) = delete;
    TNativeApplication& operator=(const TNativeApplication&) = delete;

private:
    // Settled before Qt starts and kept while it runs: Qt holds on to its argument vector.
    TPlatformStart m_start;
    QApplication m_qt;
};

// A form's window.
class TNativeForm final : public TFormWidget {
public:
    using TFormWidget::TFormWidget;
};

// What every control's widget is besides its Qt class: the way back to its control.
class TNativeControl {
public:
    virtual ~TNativeControl() = default;
    virtual QWidget& Widget() = 0;

    // The control made with this widget; set by the form that builds both.
    TControl* Control() const { return m_control; }
    void SetControl(TControl& control) { m_control = &control; }

private:
    TControl* m_control = nullptr;
};

// The widget of a form or control.
TFormWidget& QtWidget(const TForm& form);
QWidget& QtWidget(const TControl& control);
TPanelWidget& QtWidget(const TPanel& panel);
TGroupBoxWidget& QtWidget(const TGroupBox& groupBox);
TLabelWidget& QtWidget(const TLabel& label);
TEditWidget& QtWidget(const TEdit& edit);
TBitBtnWidget& QtWidget(const TBitBtn& button);

// The control whose widget this is, or nullptr (Qt's own widgets, windows, nullptr).
TControl* ControlOf(const QWidget* widget);

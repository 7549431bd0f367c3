#pragma once

// The Qt side of a control, and the way from either side to the other. Tests use it to reach the
// widgets.

#include <QWidget>

class TBitBtn;
class TBitBtnWidget;
class TControl;
class TEdit;
class TEditWidget;
class TForm;
class TFormWidget;
class TGroupBox;
class TGroupBoxWidget;
class TLabel;
class TLabelWidget;
class TPanel;
class TPanelWidget;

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

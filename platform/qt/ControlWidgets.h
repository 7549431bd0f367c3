#pragma once

// The controls' widgets and the look of the push buttons: what each control of a layout is in
// Qt Widgets.

#include "TFormDescription.h"
#include "TNativeControl.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>

// A bitmap button's widget: the glyph of its kind left of its caption; a click by mouse, Space or
// access key is its control's Click. The form, not the button, decides what Enter presses, so
// the button ignores Enter itself.
class TBitBtnWidget : public QPushButton, public TNativeControl {
    Q_OBJECT

public:
    explicit TBitBtnWidget(QWidget* parent);
    QWidget& Widget() override { return *this; }

    // Shows the kind's glyph; a default kind (OK) makes the button show the default frame.
    void SetKind(TBitBtnKind kind);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

// An edit's widget: a single line that selects its whole text whenever it gets the focus other
// than by the mouse, so a new count can be typed straight over the old one. It takes texts of any
// length, and of a text with line breaks its first line.
class TEditWidget : public QLineEdit, public TNativeControl {
    Q_OBJECT

public:
    explicit TEditWidget(QWidget* parent);
    QWidget& Widget() override { return *this; }

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    void SelectWholeText();
};

// A group box's widget: a framed group under a caption; it takes no focus itself. The frame fills
// the box and its top line runs through the middle of the caption, which interrupts it near the
// left.
class TGroupBoxWidget : public QGroupBox, public TNativeControl {
    Q_OBJECT

public:
    explicit TGroupBoxWidget(QWidget* parent);
    QWidget& Widget() override { return *this; }

    // Where the frame and the caption are drawn, in the box's own coordinates.
    QRect FrameRect() const;
    QRect CaptionRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A label's widget: plain text that keeps its top-left corner and takes the size of its text in
// its own font, also after the font changes.
class TLabelWidget : public QLabel, public TNativeControl {
    Q_OBJECT

public:
    explicit TLabelWidget(QWidget* parent);
    QWidget& Widget() override { return *this; }

    void AdjustBounds();

protected:
    void changeEvent(QEvent* event) override;
};

// A panel's widget: raised, in the button-face colour, its caption centred both ways.
class TPanelWidget : public QLabel, public TNativeControl {
    Q_OBJECT

public:
    explicit TPanelWidget(QWidget* parent);
    QWidget& Widget() override { return *this; }
};

// The program's look over the toolkit's own style, for every push button of its windows and
// boxes: a box's buttons carry no icons (the standard box would give its OK an arrow the message
// form's OK lacks), and the button that has the focus shows a dotted focus rectangle inside the
// default frame, however the focus came there (the toolkit's style shows it only after a Tab).
class TButtonStyle : public QProxyStyle {
public:
    // Takes the style over that the application would use otherwise.
    explicit TButtonStyle(QStyle* base);

    int styleHint(StyleHint hint, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
};

// Puts TButtonStyle over the application's style; call once the application object exists.
void InstallButtonStyle();

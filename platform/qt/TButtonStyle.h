#pragma once

#include <QProxyStyle>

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

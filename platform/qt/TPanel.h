#pragma once

#include <QLabel>

// A raised panel in the button-face colour with its caption centred both ways.
class TPanel : public QLabel {
    Q_OBJECT

public:
    explicit TPanel(QWidget* parent = nullptr);
};

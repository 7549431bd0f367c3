#pragma once

#include <QGroupBox>

// A framed group of controls under a caption; it takes no focus itself.
class TGroupBox : public QGroupBox {
    Q_OBJECT

public:
    explicit TGroupBox(QWidget* parent = nullptr);
};

#pragma once

#include <QLabel>

// A static caption. With autoSize (the default) it keeps its top-left corner and takes the size
// of its text in its own font, also after the font changes.
class TLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(bool autoSize READ autoSize WRITE setAutoSize)

public:
    explicit TLabel(QWidget* parent = nullptr);

    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool autoSize);
    void AdjustBounds();

protected:
    void changeEvent(QEvent* event) override;

private:
    bool m_autoSize = true;
};

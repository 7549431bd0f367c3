#pragma once

#include <QPushButton>
#include <functional>

// A push button with a glyph of its kind left of its caption. The OK kind makes the button its
// form's default button; the close kind brings its own caption. The form, not the button, decides
// what Enter presses, so the button ignores Enter itself.
class TBitBtn : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(Kind kind READ kind WRITE setKind)
    Q_PROPERTY(QString onClick READ onClickName WRITE setOnClickName)

public:
    enum Kind { bkCustom, bkOK, bkHelp, bkClose };
    Q_ENUM(Kind)

    explicit TBitBtn(QWidget* parent = nullptr);

    Kind kind() const { return m_kind; }
    void setKind(Kind kind);

    // The name of the form's handler that a click calls, as the stored layout gives it.
    QString onClickName() const { return m_onClickName; }
    void setOnClickName(const QString& name) { m_onClickName = name; }

    // Called on every click; an exception that escapes it goes to the application's report.
    std::function<void()> OnClick;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Kind m_kind = bkCustom;
    QString m_onClickName;
};

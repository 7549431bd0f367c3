#pragma once

#include <QMetaObject>
#include <QWidget>

class TForm;

// The Qt window of a form. It holds what the toolkit needs while the window lives and hands each
// of its events to the unit of that job: the first showing (FormShowing), keys (FormKeys) and
// closing (FormClosing).
class TFormWidget : public QWidget {
    Q_OBJECT

public:
    explicit TFormWidget(TForm& form);
    ~TFormWidget() override;

    TForm& Form() const { return m_form; }

    // Set once the layout is scaled to a screen; it is scaled no second time.
    bool scaled = false;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    TForm& m_form;
    QMetaObject::Connection m_defaultFrame;
    bool m_shownBefore = false;
};

#pragma once

#include <QMetaObject>

class QWidget;
class TForm;

// Keeps the default frame on the button that Enter would press (TForm::ButtonForEnter) while the
// focus moves inside the form's window. The connection is the window's to cut when it goes.
QMetaObject::Connection FollowFocusWithDefaultFrame(const TForm& form, QWidget& window);

/*
 * Refuses closing while another widget is modal, and ends the application with its main form.
 */
#include "FormClosing.h"

#include "TApplication.h"

#include <QApplication>
#include <QWidget>

bool MayClose(const QWidget& window)
{
    const QWidget* box = QApplication::activeModalWidget();
    return !box || box == &window;
}

void FormClosed(const TForm& form)
{
    if (Application && Application->MainForm() == &form)
        Application->Terminate();
}

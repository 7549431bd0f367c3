#include "FormClosing.h"

#include "TApplication.h"

void FormClosed(const TForm& form)
{
    if (Application && Application->MainForm() == &form)
        Application->Terminate();
}

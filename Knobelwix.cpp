// Knobelwix: rolls a die as often as the user asks and keeps the outcome to itself.

#include "MessageBoxes.h"
#include "TApplication.h"
#include "uKnobelwix.h"

int main()
{
    TApplication application;
    Application->OnException = ReportError;
    Application->CreateForm(Form1);
    Application->Run();
    return 0;
}

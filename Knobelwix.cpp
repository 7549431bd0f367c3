// Knobelwix: rolls a die as often as the user asks and keeps the outcome to itself.

#include "platform/TApplication.h"
#include "ui/MessageBoxes.h"
#include "ui/uKnobelwix.h"

int main(int argc, char* argv[])
{
    TApplication application(argc, argv);
    Application->OnException = ReportError;
    Application->CreateForm(Form1);
    Application->Run();
    return 0;
}

// Knobelwix: rolls a die as often as the user asks and keeps the outcome to itself.

#include "platform/TApplication.h"
#include "ui/MessageBoxes.h"
#include "ui/uKnobelwix.h"

#include <QGuiApplication>
#include <cstdlib>

int main(int argc, char* argv[])
{
    TApplication application(argc, argv);
    Application->OnException = ReportError;
    Application->CreateForm(Form1);
    Application->Run();
    // Qt's Wayland plugin of Debian 12 (Qt 6.4) now and then waits forever for its reader thread
    // while it is torn down, so the program would never end. Once the window has closed there
    // is nothing left to save or free that outlives the process, so it ends here.
    if (QGuiApplication::platformName() == QLatin1String("wayland"))
        std::_Exit(EXIT_SUCCESS);
    return 0;
}

/*
 * Prepares start-up, opens the main window and runs the event loop; argc is copied before
 * QApplication can strip its own options.
 */
#include "app/Application.h"
#include "app/Startup.h"
#include "resources/Resources.h"

int main(int argc, char *argv[])
{
    Resources::initialise();
    const int argumentCount = argc;
    Application application(argc, argv);
    Startup startup(application, argumentCount);
    startup.prepare();
    startup.openMainWindow();
    return QApplication::exec();
}

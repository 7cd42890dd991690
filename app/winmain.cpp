#include "app/life_cycle.h"
#include "app/mainform.h"
#include "platform/dialogs.h"
#include "platform/process.h"

// "Exit" ends the process from inside whichever loop is running, and does not come back here.
int WinMain(HINSTANCE, HINSTANCE, WCHAR*, int)
{
    StartUp();
    do
        RunMessageLoop();
    while (g_main_form.RunDueGames());
    ShutDown();
    MessageBeep(MB_OK);
    return 1;
}

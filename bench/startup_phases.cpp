// Tamarin1's start, step by step, in one process: the same steps as its entry
// routine, each timed. Prints one line of milliseconds; scripts/bench-startup.sh
// runs it several times and gives the medians.
#include <windows.h>

#include "bench/phase_clock.h"
#include "classlib/win/application.h"
#include "classlib/win/forms_win.h"
#include "forms/Unit1.h"

int main() {
    PhaseClock clock;
    clock.MarkEntry("to_entry");  // loaded: the DLLs and the runtime; to_entry: the class library's own start (the application window)
    Form1 = new TForm1(Application);
    clock.Mark("form_loaded");  // the form description read into components
    CreateFormWindow(*Form1);
    clock.Mark("windows");  // every window of the form, filled
    ShowMainForm(*Form1);
    clock.Mark("shown");  // shown and painted once
    Application->ProcessMessages();
    clock.Mark("idle");  // the queue drained
    clock.End();
    delete Form1;
    return 0;
}

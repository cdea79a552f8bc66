// Tamarin1's main window, built as its entry routine builds it, taken through the
// resize cycle (bench/resize_cycle.h). A console program: it prints one line.
#include <windows.h>

#include "bench/resize_cycle.h"
#include "classlib/win/application.h"
#include "classlib/win/controls_win.h"
#include "classlib/win/forms_win.h"
#include "forms/Unit1.h"

int main() {
    Application->CreateForm(Form1);
    ShowMainForm(*Form1);
    resize_cycle::Run(WindowPeer::Of(*Form1)->Handle());
    return 0;
}

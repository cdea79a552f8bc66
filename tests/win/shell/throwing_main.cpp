// A variant of the program whose create step raises something outside the
// Exception family, to show the empty error box on that path.
#include <windows.h>

#include "app/entry.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    return EntryRoutine([] { throw 42; });
}

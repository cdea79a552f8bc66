/*
 * Passes control from WinMain to EntryRoutine, with a lambda creating Form1.
 */
#include <windows.h>

#include "app/entry.h"
#include "classlib/win/application.h"
#include "forms/Unit1.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    return EntryRoutine([] { Application->CreateForm(Form1); });
}

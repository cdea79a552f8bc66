/*
 * Runs the three program steps inside one try block, so an exception in an earlier step skips
 * those that follow.
 */
#include "app/entry.h"

#include "classlib/win/application.h"
#include "classlib/win/errorbox.h"

int EntryRoutine(const std::function<void()>& createMainForm) {
    try {
        Application->Initialize();
        createMainForm();
        Application->Run();
    } catch (const Exception& error) {
        Application->ShowException(error);
    } catch (...) {
        ShowErrorBox("", Application->Title(), Application->Handle());
    }
    return 0;
}

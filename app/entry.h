// The program's entry routine: initialise, create the main form, run; every
// escaping error is shown in the error box and the result is always 0.
#pragma once

#include <functional>

int EntryRoutine(const std::function<void()>& createMainForm);

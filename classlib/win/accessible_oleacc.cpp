/*
 * Loads three system libraries on the first request and keeps their function pointers for the rest
 * of the run. Load fills the table, Oleacc hands it out only when it is complete, and
 * SystemObjectOf uses it to fetch the system's object for a window.
 */
#include "classlib/win/accessible_oleacc.h"

namespace {

template <class Function>
Function Lookup(HMODULE library, const char* name) {
    // A name that is not found gives null, which passes through the casts and is noticed in
    // Oleacc.
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

OleaccFunctions Load() {
    OleaccFunctions functions;
    HMODULE library = LoadLibraryW(L"oleacc.dll");
    HMODULE com = LoadLibraryW(L"ole32.dll");
    HMODULE automation = LoadLibraryW(L"oleaut32.dll");
    // The pointers are still null here, so Oleacc rejects the table.
    if (!library || !com || !automation) return functions;
    functions.lresultFromObject = Lookup<LPFNLRESULTFROMOBJECT>(library, "LresultFromObject");
    functions.objectFromWindow = Lookup<LPFNACCESSIBLEOBJECTFROMWINDOW>(library, "AccessibleObjectFromWindow");
    functions.coInitializeEx = Lookup<decltype(functions.coInitializeEx)>(com, "CoInitializeEx");
    functions.sysAllocStringLen = Lookup<decltype(functions.sysAllocStringLen)>(automation, "SysAllocStringLen");
    return functions;
}

}  // namespace

const OleaccFunctions* Oleacc() {
    // Load runs once; a failure is remembered too and not tried again.
    static const OleaccFunctions functions = Load();
    return functions.lresultFromObject && functions.objectFromWindow && functions.coInitializeEx &&
                   functions.sysAllocStringLen
               ? &functions
               : nullptr;
}

IDispatch* SystemObjectOf(HWND window, LONG objectId) {
    const OleaccFunctions* oleacc = Oleacc();
    if (!oleacc) return nullptr;
    IDispatch* object = nullptr;
    // The interface's identity comes from its declaration (__uuidof), not from the
    // import library, where the name resolves to a thunk.
    if (FAILED(oleacc->objectFromWindow(window, static_cast<DWORD>(objectId), __uuidof(IDispatch),
                                        reinterpret_cast<void**>(&object))))
        return nullptr;
    // The reference belongs to the caller.
    return object;
}

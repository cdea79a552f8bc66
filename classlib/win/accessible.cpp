#include "classlib/win/accessible.h"

#include <objbase.h>

#include "classlib/stdctrls.h"
#include "classlib/win/accessible_grid.h"
#include "classlib/win/accessible_oleacc.h"
#include "classlib/win/accessible_window.h"
#include "classlib/win/controls_win.h"

namespace {

// Windows of classes registered by this program, and the group box, which is the
// system's button but holds controls of ours.
bool IsOwnWindow(const WindowPeer& peer) {
    const auto module = reinterpret_cast<HINSTANCE>(GetClassLongPtrW(peer.Handle(), GCLP_HMODULE));
    return module == GetModuleHandleW(nullptr) || dynamic_cast<const TGroupBox*>(&peer.Control());
}

// The object is handed over through COM: the user-interface thread joins a
// single-threaded apartment the first time a client asks.
bool ComReady(const OleaccFunctions& oleacc) {
    static const HRESULT joined = oleacc.coInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    return SUCCEEDED(joined) || joined == RPC_E_CHANGED_MODE;
}

}  // namespace

bool AnswerGetObject(WindowPeer& peer, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (static_cast<DWORD>(lParam) != static_cast<DWORD>(OBJID_CLIENT) || !IsOwnWindow(peer)) return false;
    const OleaccFunctions* oleacc = Oleacc();
    if (!oleacc || !ComReady(*oleacc)) return false;
    AccessibleObject* object = dynamic_cast<GridAccessSource*>(&peer)
                                   ? static_cast<AccessibleObject*>(new GridAccessible(peer.Handle()))
                                   : new WindowAccessible(peer.Handle());
    result = oleacc->lresultFromObject(__uuidof(IAccessible), wParam, static_cast<IAccessible*>(object));
    object->Release();
    return true;
}

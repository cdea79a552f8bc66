#include "classlib/win/peers.h"

void RegisterAllPeers() {
    static const bool registered = [] {
        RegisterStdCtrlsPeers();
        RegisterButtonsPeers();
        RegisterExtCtrlsPeers();
        RegisterGridsPeers();
        RegisterComCtrlsPeers();
        RegisterCalendarsPeers();
        RegisterTreeViewPeers();
        RegisterListViewPeers();
        return true;
    }();
    (void)registered;
}

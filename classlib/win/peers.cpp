#include "classlib/win/peers.h"

#include "classlib/win/wincontrol.h"

void RegisterAllPeers() {
    static const bool registered = [] {
        RegisterFramePeers();
        RegisterStandardPeers();
        RegisterGridPeers();
        RegisterCommonPeers();
        return true;
    }();
    (void)registered;
}

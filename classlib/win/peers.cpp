/*
 * Runs every family's registration and sets the accessible-object answer inside a static's
 * initializer, so repeated calls do nothing more.
 */
#include "classlib/win/peers.h"

#include "classlib/win/accessible.h"
#include "classlib/win/controls_win.h"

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
        SetAccessibleObjectAnswer(AnswerGetObject);
        return true;
    }();
    (void)registered;
}

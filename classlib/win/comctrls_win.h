// Shared by the common-control peers (comctrls_win.cpp and comctrls_*_win.cpp).
#pragma once

#include <windows.h>

#include <initializer_list>
#include <memory>

#include "classlib/win/wincontrol.h"

// Each group registers its peers; RegisterCommonPeers calls them.
void RegisterDatePeers();  // date-time picker, month calendar
void RegisterListPeers();  // tree view, list view

// Registers the platform's window classes of these ICC_ groups, once each.
void InitCommonControlClasses(DWORD classes);
bool IsOneOf(const char* name, std::initializer_list<const char*> names);
// The ex-style of a control's single border.
inline DWORD ClientEdgeIf(bool bordered) { return bordered ? WS_EX_CLIENTEDGE : 0; }

// Registers Peer as the peer of the control class of that name.
template <class Peer, class Control>
void RegisterPeer(const char* className) {
    RegisterPeerFactory(className, [](TControl& c) { return std::make_unique<Peer>(static_cast<Control&>(c)); });
}

// Marks a user change being written back into the control's data, for the scope.
class UserChangeScope {
public:
    explicit UserChangeScope(bool& applying) : applying_(applying) { applying_ = true; }
    ~UserChangeScope() { applying_ = false; }
    UserChangeScope(const UserChangeScope&) = delete;
    UserChangeScope& operator=(const UserChangeScope&) = delete;

private:
    bool& applying_;
};

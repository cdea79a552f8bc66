// Registration of the windows layer's peers, one function per control family.
#pragma once

// Registers every family's peers and the accessible objects' answer, once; the form
// window calls it before it creates the first window.
void RegisterAllPeers();

// One per control family, each in its family's file.
void RegisterStdCtrlsPeers();   // label, memo, push button, check box, radio buttons, group box, lists, scroll bar
void RegisterButtonsPeers();    // bitmap button, speed button
void RegisterExtCtrlsPeers();   // panel, image
void RegisterGridsPeers();      // string grid
void RegisterComCtrlsPeers();   // tool bar, status bar, page control, rich edit, slider, progress, up-down
void RegisterCalendarsPeers();  // date-time picker, month calendar
void RegisterTreeViewPeers();   // tree view
void RegisterListViewPeers();   // list view

// Registration of the windows layer's peers, one function per control family.
#pragma once

// Registers every family's peers, once; the form window calls it before it
// creates the first window.
void RegisterAllPeers();

void RegisterFramePeers();     // tool bar, status bar, page control and tab sheets
void RegisterStandardPeers();  // panel, label, buttons, edits, lists, scroll bar, image
void RegisterGridPeers();      // string grid
void RegisterCommonPeers();    // rich edit, slider, progress, up-down, dates, tree, list view

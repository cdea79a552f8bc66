// Registration of the windows layer's peers, one function per control family.
#pragma once

void RegisterFramePeers();     // tool bar, status bar, page control and tab sheets
void RegisterStandardPeers();  // panel, label, buttons, edits, lists, scroll bar, image
void RegisterGridPeers();      // string grid
void RegisterCommonPeers();    // rich edit, slider, progress, up-down, dates, tree, list view

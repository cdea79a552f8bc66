// Reading the common controls of another process: the shared window reader's
// remote readers (winread/remote.h) under the names these tests use.
#pragma once

#include "winread/remote.h"
#include "winread/windows.h"

namespace remote {

using winread::ChildOfClass;
using winread::Exchange;
using winread::FocusedWindow;
using winread::HeaderItemRect;
using winread::HeaderTexts;
using winread::ListItemRect;
using winread::ListItemText;
using winread::ListRows;
using winread::SelectedRows;
using winread::TreeItemRect;
using winread::TreeItemText;
using winread::VisibleTreeItem;
using winread::VisibleTreeLines;

}  // namespace remote

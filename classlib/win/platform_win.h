// The platform services of the portable core, answered by Windows.
#pragma once

// Installs the Windows platform; the windows layer calls it before the first form exists.
void InstallWindowsPlatform();

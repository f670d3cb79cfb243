// Who the program is to the desktop: its icon and the desktop entry that launches it.
#pragma once

// Sets the application's window icon and desktop file name, so that launchers, task bars and
// Wayland compositors match the window with the installed entry. Call after the application
// object exists.
void SetApplicationIdentity();

#pragma once

class QWidget;

// The few X11 window-manager hints Qt has no call for.
namespace X11Desktop {
// Asks the window manager to show window on every desktop (_NET_WM_DESKTOP
// 0xFFFFFFFF). False when the application does not run on X11.
bool putOnAllDesktops(QWidget* window);
} // namespace X11Desktop

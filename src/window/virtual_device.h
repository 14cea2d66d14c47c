// The virtual module's window on a module behind a port number. Which port
// takes the module is the device registry's rule (takesVirtualModule).
#pragma once

#include <QKeySequence>
#include <QMargins>
#include <cstddef>
#include <memory>
#include <string>

#include "cli/command_line.h"
#include "window/window_placement.h"
#include "pcd8544/virtual_module.h"
#include "lcdlink/workbench.h"

class QWidget;

namespace vitrolux {

class VirtualModuleWindow;

// Brings back the module windows that were closed (they only hide).
inline const QKeySequence kShowModuleWindowsKey{QKeySequence(Qt::CTRL | Qt::Key_M)};

// Shows and raises every module window of the main window; the modules
// themselves are not touched.
void showModuleWindows(QWidget& main);

// The layout and frame for a module window beside `mainFrame` on `screen`,
// its frame having the given margins: the biggest glass and fullest
// arrangement that fit without covering the main window.
WindowPlan planModuleWindow(VirtualModuleWindow& window, const QRect& screen,
                            const QRect& mainFrame, const QMargins& frame);

// Lays out and places a module window beside `main` without covering it:
// the biggest glass and fullest arrangement that fit on its screen.
void placeModuleWindow(VirtualModuleWindow& window, const QWidget* main);

// Gives the module its "Module virtuel" window, made at the first open.
void attachModuleWindow(VirtualModule& module, int portNumber);

// A virtual module whose "Module virtuel" window appears when its port
// opens. The window is made at the first open (a QApplication exists by
// then) as a child window of the main form, so it closes with it.
std::unique_ptr<VirtualModule> makeVirtualDevice(int portNumber);

// Puts a virtual module behind each port whose option says "virtual", and
// behind LPT1 when --lpt1 is not given, the system lists no port and
// nothing else has been installed there. Raises the port count so that
// every port with a device has its box. Call it after the real ports are
// installed; `listedPorts` is how many the system lists.
void installVirtualDevices(Workbench& bench, const CommandLine& options,
                           std::size_t listedPorts);

}  // namespace vitrolux

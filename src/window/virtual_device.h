// The virtual module's window on a module behind a port number. Which port
// takes the module is the device registry's rule (takesVirtualModule).
#pragma once

#include <QKeySequence>
#include <QMargins>
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "view/window_placement.h"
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

// The layouts a module window may take, best first, on a screen of that
// device pixel ratio: the glass never below 3 device pixels per module
// pixel, nor below 2 logical ones.
std::vector<WindowLayout> moduleWindowLayouts(double devicePixelRatio);

// The layout and frame for a module window on `screen`, its frame having
// the given margins: the biggest glass and fullest arrangement that fit
// without covering `taken` (the main window's frame first, then the other
// windows to keep clear).
WindowPlan planModuleWindow(VirtualModuleWindow& window, const QRect& screen,
                            std::span<const QRect> taken, const QMargins& frame,
                            double devicePixelRatio = 1.0);
WindowPlan planModuleWindow(VirtualModuleWindow& window, const QRect& screen,
                            const QRect& mainFrame, const QMargins& frame,
                            double devicePixelRatio = 1.0);

// Lays out and places a module window beside `main` without covering it nor
// the other module windows shown: the biggest glass and fullest arrangement
// that fit on its screen.
void placeModuleWindow(VirtualModuleWindow& window, const QWidget* main);

// The window's remembered place and layout, its frame brought onto the
// screen; false (and nothing restored) when none is kept, or when the place
// would cover the main window or another module window.
bool restoreModuleWindow(VirtualModuleWindow& window, const QWidget* main);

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

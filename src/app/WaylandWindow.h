#pragma once
// The window on a Wayland desktop, where two things it asks of an X11 desktop cannot be asked.
//
// Its title bar. Where the compositor draws none (GNOME, weston), Qt draws one itself with minimise
// and maximise buttons beside the close button, whatever the window's hints say. So the window
// draws its own there: its icon, its title and a close button, nothing more; dragging it moves the
// window.
//
// Its size. A Wayland client cannot refuse the compositor's maximise or fullscreen: a compositor may
// require a maximised window to fill the size it gives (weston ends the connection otherwise, and
// with it the program). So the window takes the size it is given, its content keeping its own
// size in the corner, and asks at once to be a normal window again; a normal window given another
// size takes its own back.

class QMainWindow;

// On Qt's Wayland platform: gives the window its own title bar and keeps its size as above.
// Elsewhere: nothing. Call once the window's content is built, before it is shown.
void FitWindowToWayland(QMainWindow& window);

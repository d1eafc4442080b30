#pragma once

class QWidget;

namespace kivra {

/// The host's window: the active one, else a visible one. Null when it shows none.
QWidget *availableKeyWindow();

/// The phone-shaped view of the topmost chat in that window, else the window itself, else null.
QWidget *topViewController();

/// What the overlays of a screen lie over: the top view controller's view, which holds the screen with its title bar,
/// so that an overlay dims the bar as it dims the screen; or the screen itself, where it is shown alone.
QWidget *overlayHostOf(QWidget *screen);

}  // namespace kivra

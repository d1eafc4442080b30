#pragma once

class QWidget;

namespace kivra {

/// The host's window: the active one, else a visible one. Null when it shows none.
QWidget *availableKeyWindow();

/// The phone-shaped view of the topmost chat in that window, else the window itself, else null.
QWidget *topViewController();

}  // namespace kivra

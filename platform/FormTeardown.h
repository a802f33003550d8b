#pragma once
// A window's widgets are taken down by QWidget's destructor, after the window's own members are gone.
// Whatever the window's handlers hear while that happens (a focus change, a tab removed, an edit losing
// focus) would reach those members.

class QWidget;

namespace platform {

// Cuts the window's handlers from its widgets and from the application: every signal whose receiver is the
// window, and every event filter under it or the window itself filters with. A window whose handlers reach
// its members calls it first in its destructor.
void ReleaseHandlers(QWidget& window);

}  // namespace platform

/*
 * Finds the widget that overlays are laid on, each function building on the one before: a host
 * window, the view presented in it, then that view or the bare screen. Nothing is stored, so each
 * call answers for the windows as they are.
 */
#include "ui/kit/windows.h"

#include "ui/kit/navigation_controller.h"

#include <QApplication>

#include <algorithm>

namespace kivra {

QWidget *availableKeyWindow()
{
    const auto isHostWindow = [](const QWidget *window) {
        return window && window->isVisible() && !window->testAttribute(Qt::WA_DontShowOnScreen) &&
               (window->windowType() == Qt::Window || window->windowType() == Qt::Dialog);
    };
    if (isHostWindow(QApplication::activeWindow()))
        return QApplication::activeWindow();
    const QWidgetList windows = QApplication::topLevelWidgets();
    const auto found = std::ranges::find_if(windows, isHostWindow);
    return found == windows.end() ? nullptr : *found;
}

QWidget *topViewController()
{
    QWidget *top = availableKeyWindow();
    if (!top)
        return nullptr;
    // The children are listed once, from the window, so moving `top` inside the loop does not
    // change the search; the last presented one wins.
    for (const NavigationController *presented :
         top->findChildren<NavigationController *>(Qt::FindDirectChildrenOnly)) {
        if (presented->isPresented())
            top = presented->screenView();
    }
    return top;
}

QWidget *overlayHostOf(QWidget *screen)
{
    QWidget *top = topViewController();
    // isAncestorOf() is false for the widget itself, so a screen that is the top view comes back
    // unchanged.
    return top && top->isAncestorOf(screen) ? top : screen;
}

}  // namespace kivra

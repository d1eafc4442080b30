#pragma once

#include <QPoint>

#include <functional>

class QWidget;

namespace kivra {

/// Calls the action, with the point in the view, for a click that no child took. It replaces any action set before.
/// Whatever must be reachable by keyboard is a Button instead.
void addTapGesture(QWidget *view, std::function<void(QPoint)> action);

}  // namespace kivra

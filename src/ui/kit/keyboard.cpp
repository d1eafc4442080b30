#include "ui/kit/keyboard.h"

#include <QGuiApplication>
#include <QInputMethod>

namespace kivra {

KeyboardObserver::KeyboardObserver()
{
    connect(QGuiApplication::inputMethod(), &QInputMethod::keyboardRectangleChanged, this, &KeyboardObserver::notify);
}

void KeyboardObserver::addNotification(KeyboardNotification on, Action action)
{
    (on == KeyboardNotification::willShow ? m_willShow : m_willHide) = std::move(action);
}

void KeyboardObserver::removeNotifications()
{
    m_willShow = m_willHide = {};
}

void KeyboardObserver::notify() const
{
    const bool isShown = isKeyboardPresented();
    if (const Action action = isShown ? m_willShow : m_willHide)
        action({isShown ? QGuiApplication::inputMethod()->keyboardRectangle().toRect() : QRect()});
}

bool isKeyboardPresented()
{
    const QInputMethod &input = *QGuiApplication::inputMethod();
    return input.isVisible() && !input.keyboardRectangle().isEmpty();
}

}  // namespace kivra

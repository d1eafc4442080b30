#pragma once

#include <QSize>

/// The "main screen": the phone-shaped area that the chat is laid out for.
namespace kivra::screen {

/// A window's content size, held to phone proportions: 320 to 430 wide, 568 to 932 high.
QSize fitted(QSize window);

/// Takes the size from the host's window, each time the window changes; what is laid out for the screen follows.
void adopt(QSize window);

/// 375 × 812 until a window is adopted.
QSize size();

inline int width()
{
    return size().width();
}

inline int height()
{
    return size().height();
}

}  // namespace kivra::screen

/*
 * Keeps one fitted size for the whole process, which `adopt` overwrites and `size` reads afresh at
 * each call.
 */
#include "ui/kit/screen.h"

#include <optional>

namespace kivra::screen {

namespace {
std::optional<QSize> adopted;
}

QSize fitted(QSize window)
{
    return window.expandedTo({320, 568}).boundedTo({430, 932});
}

void adopt(QSize window)
{
    adopted = fitted(window);
}

QSize size()
{
    return adopted.value_or(QSize(375, 812));
}

}  // namespace kivra::screen

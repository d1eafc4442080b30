#pragma once

#include <QMargins>
#include <QSizeF>

namespace kivra {

struct LabelAlignment {
    Qt::Alignment textAlignment = Qt::AlignHCenter;
    QMargins textInset;

    bool operator==(const LabelAlignment &) const = default;
};

struct AvatarPosition {
    enum Horizontal { leading, trailing };
    enum Vertical { cellTop, messageTop, messageCenter, messageBottom, cellBottom };

    Horizontal horizontal = leading;
    Vertical vertical = messageCenter;

    bool operator==(const AvatarPosition &) const = default;
};

/// Where everything of a row goes, decided before anything is drawn. Sizes are in points.
struct BaseMessageAttributes {
    QSizeF avatarSize{0, 0};
    AvatarPosition avatarPosition;
    QSizeF messageSize{0, 0};  ///< The bubble.
    LabelAlignment messageAlignment;
    QSizeF messageLabelSize{0, 0};   ///< Of a text row's label.
    QSizeF messageBottomSize{0, 0};  ///< The time below the bubble.
    LabelAlignment messageBottomAlignment;
    QSizeF shadowSize{0, 0};

    bool isTrailing() const { return avatarPosition.horizontal == AvatarPosition::trailing; }

    /// The bubble, the time, and room for the bubble's shadow.
    double rowHeight() const;

    bool operator==(const BaseMessageAttributes &) const = default;
};

}  // namespace kivra

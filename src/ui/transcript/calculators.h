/// The size of every kind of row, as pure functions of the row.
#pragma once

#include "conversation/message.h"
#include "ui/transcript/message_attributes.h"

#include <functional>

namespace kivra {

/// The bubble of a row of the chat screen's own kinds.
using CustomSizer = std::function<QSizeF(const MockMessage &)>;

/// Everything that places a row and its parts.
BaseMessageAttributes layoutMessage(const MockMessage &message, const CustomSizer &custom = {});

/// The bubble alone.
QSizeF messageContainerSize(const MockMessage &message, const CustomSizer &custom = {});

/// A text row's label: one line is 18 points high, more are 21 each. Zero for any other kind.
QSizeF messageLabelSize(const MockMessage &message);

/// The line height that a text row's label is drawn with.
int textLineHeight(const BaseMessageAttributes &attributes);

namespace TextMessageLayout {
inline constexpr int lineHeightOfOne = 18;
inline constexpr int lineHeightOfOthers = 21;
QFont font();
/// The widest that a text's label may be.
int maximumWidth();
}  // namespace TextMessageLayout

namespace TypingIndicatorLayout {
inline constexpr QSizeF size{80, 15 + 15 + 22.4};
}

namespace FaqReplyOptionRow {
QFont promptFont();
QFont replyFont();
inline constexpr int faceSize = 18;
/// The row's width beside the avatar.
int width();
/// The width of an option's capsule.
int optionWidth(const QString &title);
}  // namespace FaqReplyOptionRow

}  // namespace kivra

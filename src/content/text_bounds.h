#pragma once

#include <QJsonValue>

namespace kivra {

/// The longest text that a message of the bank keeps: more than half an hour of reading, and room beside that for
/// a page's markup and styles. A longer one is cut to it, with an ellipsis, before the message is shown or saved, so
/// that neither the window nor the saved history ever holds a text of megabytes.
inline constexpr qsizetype maximumContentTextLength = 20'000;

/// The value with every text in it, at any depth, held to `maximumContentTextLength`, all but a document's
/// ("pdfData"). For what the bank sends as a message, before it is decoded.
QJsonValue boundedTexts(const QJsonValue &value);

}  // namespace kivra

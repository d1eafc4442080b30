#pragma once

#include <QJsonValue>
#include <QString>

#include <initializer_list>

namespace kivra {

/// The longest text that a message of the bank keeps: more than half an hour of reading, and room beside that for
/// a page's markup and styles. A longer one is cut to it, with an ellipsis, before the message is shown or saved, so
/// that neither the window nor the saved history ever holds a text of megabytes.
inline constexpr qsizetype maximumContentTextLength = 20'000;

/// The longest document in base64 ("pdfData") that a message keeps: as long as the largest reply that the chat reads.
/// It is decoded whole and never laid out as text, so a longer one is not cut but left out.
inline constexpr qsizetype maximumDocumentLength = 8 * 1024 * 1024;

/// The longest id of a message of the bank: ids name a message among others, and the bank's are a few characters.
/// A message whose id is longer cannot be kept whole, in the history or among those seen, so it is taken as a message
/// that does not decode: acknowledged and left out.
inline constexpr qsizetype maximumIdLength = 1'000;

/// The longest text of a reply's outer records beside its ids and the JSON texts that carry the message itself: a
/// key, an action, a sender, a time, a session, each a few characters from the bank. A longer one is cut to it.
inline constexpr qsizetype maximumOuterTextLength = 1'000;

/// Each text held to `maximumOuterTextLength`, with one console line if any was cut.
void cutOuterTexts(std::initializer_list<QString *> texts);

/// The value with every text in it, at any depth, held to `maximumContentTextLength`, and a document ("pdfData") to
/// `maximumDocumentLength`. For what the bank sends as a message, and what the history saved, before it is decoded.
QJsonValue boundedTexts(const QJsonValue &value);

}  // namespace kivra

#pragma once

#include <QJsonValue>
#include <QString>

#include <optional>

namespace kivra {

/// The most rows that one message of the bank brings. Each row is at least a line of text, so a hundred are some
/// ten phone screens, far more than a person reads as one answer, while a hundred thousand short rows took gigabytes
/// of widgets and seconds at every later start. The rows past it are left out.
inline constexpr qsizetype maximumRowsPerMessage = 100;

/// The most buttons that one card shows: each is 50 points high, so ten fill the list's view on the smallest phone
/// beside the card's own rows. Ten thousand buttons held the window for seconds at every start.
inline constexpr qsizetype maximumButtonsPerCard = 10;

/// The most rows of a card's table, and of its note: each is at least a line and its paddings, so fifteen are about a
/// phone's screen, where a card holds a few (a table of rates, a currency a row). A card of 20,000 rows held the
/// window for 13 s, live and at each start; a message of a hundred records of ten such cards, each row split in three,
/// is laid out within the window's bound, live and at the next start, also in a build that checks every memory access
/// (at twenty rows split in five it took 1.4 s there, against a bound of 1.06 s).
inline constexpr qsizetype maximumRowsPerCard = 15;

/// The most bullets or amounts that one row of a card splits into: each becomes a row of its own.
inline constexpr qsizetype maximumPartsPerCardRow = 3;

/// The most cards of one record: a strip that the customer swipes through, of a few.
inline constexpr qsizetype maximumCardsPerRecord = 10;

/// The most elements that a list of a message keeps under that key, wherever the key stands in it; nothing for a key
/// that holds no list. Every list of every record that a message brings is named here.
std::optional<qsizetype> mostElementsUnder(QStringView key);

/// The message held to those counts, with one console line for each cut. For what the bank sends as a message, and
/// what the history saved, before it is decoded.
QJsonValue boundedCounts(const QJsonValue &message);

/// Every bound of a message, its counts first and then its texts (`boundedTexts()`): what the bank sends as a
/// message, and what the history saved, passes through it before it is decoded.
QJsonValue boundedMessage(const QJsonValue &message);

}  // namespace kivra

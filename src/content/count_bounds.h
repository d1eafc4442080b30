#pragma once

#include <QJsonValue>

namespace kivra {

/// The most rows that one message of the bank brings. Each row is at least a line of text, so a hundred are some
/// ten phone screens, far more than a person reads as one answer, while a hundred thousand short rows took gigabytes
/// of widgets and seconds at every later start. The rows past it are left out.
inline constexpr qsizetype maximumRowsPerMessage = 100;

/// The most buttons that one card shows: each is 50 points high, so ten fill the list's view on the smallest phone
/// beside the card's own rows. Ten thousand buttons held the window for seconds at every start.
inline constexpr qsizetype maximumButtonsPerCard = 10;

/// The message held to those counts, with one console line for each cut: its rows ("content") and each of its
/// cards' buttons. For what the bank sends as a message, and what the history saved, before it is decoded.
QJsonValue boundedCounts(const QJsonValue &message);

}  // namespace kivra

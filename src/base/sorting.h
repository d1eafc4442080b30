#pragma once

#include <QByteArray>
#include <QString>

#include <algorithm>

namespace kivra {

/// Moves each element in turn towards the front, past every element that it goes before. Stable, and unlike the
/// standard sorts it is safe with a comparison that is no strict weak order, such as one that mixes numbers and texts.
template <class List, class GoesBefore>
void insertionSort(List &list, GoesBefore goesBefore)
{
    for (auto next = list.begin(); next != list.end(); ++next) {
        auto place = next;
        while (place != list.begin() && goesBefore(*next, *(place - 1)))
            --place;
        std::rotate(place, next, next + 1);
    }
}

/// Bytes that sort as the text's composed code points do, in every locale.
inline QByteArray ordinalKey(const QString &text)
{
    return text.normalized(QString::NormalizationForm_C).toUtf8();
}

}  // namespace kivra

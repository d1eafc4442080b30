#include "content/count_bounds.h"

#include "base/console.h"

#include <QJsonArray>
#include <QJsonObject>

#include <functional>

namespace kivra {

namespace {

/// The array under `key`, cut to `most` in place; answers whether it was cut.
bool cutArray(QJsonObject &object, const QString &key, qsizetype most, const char *what)
{
    const QJsonValue value = object.value(key);
    if (!value.isArray() || value.toArray().size() <= most)
        return false;
    const QJsonArray array = value.toArray();
    console::log(
        QString("%1: %2, of which the first %3 are kept and the rest left out.").arg(what).arg(array.size()).arg(most));
    QJsonArray kept;
    for (qsizetype index = 0; index < most; ++index)
        kept.append(array.at(index));
    object.insert(key, kept);
    return true;
}

/// Applies `bound` to each object in the array under `key`; answers whether it changed any.
bool boundEach(QJsonObject &object, const QString &key, const std::function<bool(QJsonObject &)> &bound)
{
    const QJsonValue value = object.value(key);
    if (!value.isArray())
        return false;
    QJsonArray array = value.toArray();
    bool changed = false;
    for (qsizetype index = 0; index < array.size(); ++index) {
        QJsonObject inner = array.at(index).toObject();
        if (array.at(index).isObject() && bound(inner)) {
            array.replace(index, inner);
            changed = true;
        }
    }
    if (changed)
        object.insert(key, array);
    return changed;
}

}  // namespace

QJsonValue boundedCounts(const QJsonValue &message)
{
    if (!message.isObject())
        return message;
    QJsonObject object = message.toObject();
    const bool cutRows = cutArray(object, "content", maximumRowsPerMessage, "A message's rows");
    const bool cutButtons = boundEach(object, "content", [](QJsonObject &record) {
        return boundEach(record, "cards", [](QJsonObject &card) {
            return cutArray(card, "cLinkList", maximumButtonsPerCard, "A card's buttons");
        });
    });
    return cutRows || cutButtons ? QJsonValue(object) : message;
}

}  // namespace kivra

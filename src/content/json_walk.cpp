/*
 * Recursive walk over a JSON value that hands each changed child back to its parent, level by
 * level.
 */
#include "content/json_walk.h"

#include <QJsonArray>
#include <QJsonObject>

namespace kivra {

bool changeEach(QJsonValue &value, const std::function<bool(QStringView key, QJsonValue &value)> &change,
                QStringView key)
{
    // Runs before the type tests below, so the walk goes into what `change` left here: an object
    // turned into a string is not entered.
    const bool changed = change(key, value);
    bool changedInside = false;
    if (value.isObject()) {
        QJsonObject object = value.toObject();
        // The names come from `value`, which stays as it is during the loop, so removing members
        // from `object` cannot disturb the iteration.
        for (const QString &member : value.toObject().keys()) {
            QJsonValue inner = object.value(member);
            if (!changeEach(inner, change, member))
                continue;
            if (inner.isUndefined())
                object.remove(member);
            else
                object.insert(member, inner);
            changedInside = true;
        }
        if (changedInside)
            value = object;
    } else if (value.isArray()) {
        QJsonArray array = value.toArray();
        for (qsizetype index = 0; index < array.size(); ++index) {
            QJsonValue inner = array.at(index);
            if (changeEach(inner, change, key)) {
                array.replace(index, inner);
                changedInside = true;
            }
        }
        if (changedInside)
            value = array;
    }
    return changed || changedInside;
}

}  // namespace kivra

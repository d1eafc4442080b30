#include "content/text_bounds.h"

#include "base/console.h"
#include "base/text.h"

#include <QJsonArray>
#include <QJsonObject>

namespace kivra {

namespace {

/// Cuts the long texts in place, and answers whether there were any: a message without one is not copied.
bool bound(QJsonValue &value)
{
    if (value.isString()) {
        if (value.toString().size() <= maximumContentTextLength)
            return false;
        value = cutText(value.toString(), maximumContentTextLength);
        return true;
    }
    bool changed = false;
    if (value.isObject()) {
        QJsonObject object = value.toObject();
        for (const QString &key : value.toObject().keys()) {
            QJsonValue inner = object.value(key);
            if (key == u"pdfData") {
                // A document in base64: it is decoded whole, and never laid out as text.
                if (inner.isString() && inner.toString().size() > maximumDocumentLength) {
                    console::log(
                        QString("A document of %1 characters, longer than any that the chat reads, is left out.")
                            .arg(inner.toString().size()));
                    object.remove(key);
                    changed = true;
                }
                continue;
            }
            if (bound(inner)) {
                object.insert(key, inner);
                changed = true;
            }
        }
        if (changed)
            value = object;
    } else if (value.isArray()) {
        QJsonArray array = value.toArray();
        for (qsizetype index = 0; index < array.size(); ++index) {
            QJsonValue inner = array.at(index);
            if (bound(inner)) {
                array.replace(index, inner);
                changed = true;
            }
        }
        if (changed)
            value = array;
    }
    return changed;
}

}  // namespace

QJsonValue boundedTexts(const QJsonValue &value)
{
    QJsonValue bounded = value;
    bound(bounded);
    return bounded;
}

}  // namespace kivra

#pragma once

#include <QJsonValue>
#include <QObject>

namespace kivra {

/// What the pages of one view reach of the native side: one call that carries a handler's name and a message as
/// JSON text. The view decides which names are served.
class ScriptBridge : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    /// The message, whatever its JSON type; nothing when the text is not JSON.
    static std::optional<QJsonValue> decode(const QString &body);

    Q_INVOKABLE void post(const QString &name, const QString &body) { emit posted(name, body); }

signals:
    void posted(const QString &name, const QString &body);
};

}  // namespace kivra

#pragma once

#include "content/dorvel_content.h"

namespace kivra {

/// What the chat needs of an envelope, whichever channel brought it.
struct GenericContent {
    GenericContent() = default;

    template <class Envelope>
        requires requires(Envelope envelope) { envelope.showTime; }
    GenericContent(const Envelope &envelope)
        : genericContent(envelope.content),
          genericShowTime(envelope.showTime.value_or(QString())),
          genericRole(envelope.role.value_or(defaultRole))
    {}

    static constexpr const char *defaultRole = "bot";

    QList<DorvelContent> genericContent;
    QString genericShowTime;
    QString genericRole = defaultRole;
};

}  // namespace kivra

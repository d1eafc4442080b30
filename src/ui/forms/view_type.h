#pragma once

#include "content/notices_input.h"
#include "conversation/dispatch_plan.h"

#include <variant>

namespace kivra {

/// Which form the sheet shows, and what it is built from. Two values are equal when they are the same kind.
struct ViewType {
    using Kind = FormKind;

    /// The notices of a board, keyed by each notice's `identifierKey`, in the order in which they came.
    using Notices = QList<std::pair<QString, NoticesInput>>;
    using Payload = std::variant<std::monostate, DorvelContent, NoticesInput, Notices, QString>;

    Kind kind{};
    Payload payload;

    static ViewType of(Kind kind, DorvelContent content) { return {kind, std::move(content)}; }

    /// The record whose answer fields the form's answers read: the content, a notice's content, or the first
    /// notice's of a board. Empty when there is none.
    const DorvelContent &content() const;
    /// The star rank of a survey's answer, when that is the payload.
    QString starRank() const;

    bool operator==(const ViewType &other) const { return kind == other.kind; }
};

}  // namespace kivra

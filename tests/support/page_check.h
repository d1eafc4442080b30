/// What a person would call badly set in a page: read from the page itself, as its text is laid out.
#pragma once

#include <QString>

namespace kivra::test {

/// A script that answers, as a list of texts, what is badly set in the boxes that the selector picks: each paragraph
/// (the text of one box up to a line break) whose last line holds a single ideograph or emoji beside punctuation at
/// most, and each stretch that reads as one (a telephone, account or serial number, a span of time, a figure with its
/// unit, a currency with its figure, a branch's short name) that a line break parts. Each fault names the box's own
/// style, where it has one and is not the page's body. Run it in a world of its own, so that neither the page nor the
/// chat's scripts change what it sees.
QString typesettingFaultsScript(const QString &selector = "body");

}  // namespace kivra::test

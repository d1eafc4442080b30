#pragma once

#include <QtGlobal>

#include <optional>

namespace kivra {

/// Where in the transcript a tap happened. Each view on the way down fills in what it knows.
struct Dependencies {
    std::optional<qsizetype> messageIndexPath;
    std::optional<qsizetype> contentIndexPath;
    std::optional<qsizetype> cardIndexPath;
    std::optional<qsizetype> cardBtnIndexPath;

    bool operator==(const Dependencies &) const = default;
};

}  // namespace kivra

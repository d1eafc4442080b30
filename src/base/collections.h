#pragma once

#include <QtGlobal>

#include <iterator>
#include <optional>

namespace kivra {

/// The element at an index, or nothing when the index lies outside the list.
template <class List>
std::optional<typename List::value_type> safeAt(const List &list, qsizetype index)
{
    if (index < 0 || index >= std::ssize(list))
        return std::nullopt;
    return list[index];
}

/// Joins lambdas into one visitor for std::visit.
template <class... Cases>
struct Overloaded : Cases... {
    using Cases::operator()...;
};

template <class... Cases>
Overloaded(Cases...) -> Overloaded<Cases...>;

}  // namespace kivra

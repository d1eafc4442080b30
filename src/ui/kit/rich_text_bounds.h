#pragma once

#include <QString>

#include <optional>

namespace kivra {

/// What HTML that Qt's rich-text engine reads on the GUI thread may hold. The engine builds every cell of a table's
/// grid, lays a nested table out twice for each level around it, and matches every style rule against every
/// element, so a field of a few hundred characters could hold the window for seconds. Past any of these bounds the
/// HTML is shown as its plain text.
namespace richtext {

/// Elements that the HTML opens: a statement of a hundred lines with a few styles in each.
inline constexpr int maximumElements = 500;
/// Tables within tables, the outermost counted: each level doubles what laying the innermost out costs.
inline constexpr int maximumTableNesting = 4;
/// The columns or rows that one cell spans; a larger span is held to this, as the cell would still fill the table.
inline constexpr int maximumCellSpan = 10;
/// The cells of the grids of all tables, those that the spans and the longest row add included, each counted as
/// often as its table is laid out.
inline constexpr int maximumTableCells = 1'000;
/// The characters of all style sheets together.
inline constexpr int maximumStyleSheet = 4'000;
/// How often the selectors of the style sheets may be tried on an element: each selector on each element.
inline constexpr qint64 maximumSelectorTries = 50'000;
/// And the steps of those tries, each going up through every element around the one that it is tried on.
inline constexpr qint64 maximumSelectorSteps = 250'000;

}  // namespace richtext

/// The HTML as the rich-text engine may read it at a bounded cost: without comments and declarations, which show
/// nothing, and without what a template holds, which a browser never shows but the engine would; each cell's spans
/// held to `richtext::maximumCellSpan`; nothing when it passes another bound. HTML within the bounds reads as before.
std::optional<QString> boundedRichText(const QString &html);

/// The text that the HTML shows, without its markup, as HTML of nothing but line breaks: what HTML past the bounds
/// is read as. Each block ends its line; scripts, style sheets, titles and what a template holds show nothing.
QString plainRichText(const QString &html);

}  // namespace kivra

#pragma once

#include "ui/kit/text_attributes.h"

#include <QHash>
#include <QSizeF>
#include <QStringList>

#include <memory>
#include <vector>

class QPainter;
class QTextLayout;

namespace kivra {

/// The most characters of one text that are broken into lines and drawn: some 250 lines of a bubble, ten minutes of
/// reading. Breaking a line costs more the longer it runs without a place to break, so a longer text, from the bank,
/// the speech service or an old saved history, is cut there with an ellipsis rather than hold the window.
inline constexpr qsizetype maximumLaidOutCharacters = 4'000;

/// Line breaks are mended in rounds, each paragraph at one place a round, and each round is one more layout: past
/// this many a paragraph keeps the breaks it has.
inline constexpr int maximumMendingRounds = 6;

/// The room that a text may take. What does not fit ends in an ellipsis; the first line is always there.
struct TextLimits {
    std::optional<double> width;
    std::optional<int> height;
    int lines = 0;  ///< 0 for any number.

    bool operator==(const TextLimits &) const = default;
};

/// A text broken into lines: the one routine that both measures and draws, so that the two always agree.
class TextBlock {
public:
    explicit TextBlock(const AttributedText &runs, const TextLimits &limits = {});
    TextBlock(TextBlock &&) noexcept;
    TextBlock &operator=(TextBlock &&) noexcept;
    ~TextBlock();

    /// Empty for an empty text. The width is rounded up.
    QSize size() const;
    int lineCount() const { return static_cast<int>(m_lines.size()); }
    bool isElided() const { return m_isElided; }
    /// What each line shows, top to bottom.
    QStringList lineTexts() const;
    /// Whether a line ends inside what reads as one: a word of Latin letters and digits, such as a code, or a figure
    /// with its unit, which a line too narrow for it has had to break.
    bool breaksAWhole() const;

    /// Centres the lines vertically unless the alignment says top or bottom.
    void draw(QPainter &painter, const QRectF &area, Qt::Alignment alignment) const;

private:
    struct Line {
        double width = 0;
        double baseline = 0;  ///< From the top of the block.
        int indent = 0;
    };

    /// Answers where the text has to be cut, if it does not fit.
    std::optional<qsizetype> breakLines(const AttributedText &runs, const TextLimits &limits);
    void mendBreaks(const AttributedText &runs, const TextLimits &limits);
    /// How many lines each paragraph takes, by where it begins.
    QHash<int, int> linesByParagraph() const;

    std::unique_ptr<QTextLayout> m_layout;
    int m_lead = 0;  ///< The characters in front of the text that keep it in the order it was written.
    std::vector<Line> m_lines;
    int m_height = 0;
    bool m_isElided = false;
    QHash<int, double> m_narrowed;  ///< Widths of lines, by where they begin, that give up their end to the next.
};

/// The size of a plain text.
QSize textSize(const QString &text, const QFont &font, const TextLimits &limits = {});

/// The width of a plain text that is not wrapped.
int textWidth(const QString &text, const QFont &font);

/// Draws one run, within its line count and the area, for views that paint themselves.
void drawText(QPainter &painter, const QRectF &area, const TextAttributes &run);

}  // namespace kivra

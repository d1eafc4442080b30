#pragma once

#include "ui/kit/box.h"
#include "ui/kit/text_block.h"

namespace kivra {

/// Shows text: one left-aligned line until told otherwise. Text is never taken for HTML unless it comes as
/// TextInputMode::htmlText. Its contents margins are its padding.
class Label : public Box {
public:
    explicit Label(QWidget *parent = nullptr) : Label({}, fonts::bodyR(), palette::Text::primary, parent) {}
    Label(const QString &text, const QFont &font, const QColor &color = palette::Text::primary,
          QWidget *parent = nullptr);

    QString text() const { return plainText(m_runs); }

    /// Plain text, in the style of the first run so far.
    void setText(const QString &text);
    void setTextFont(const QFont &font);
    void setTextColor(const QColor &color);

    /// Keeps the label's alignment and line count.
    void setAttributedText(const AttributedText &runs);

    /// Takes alignment and line count from the first run. Nothing clears the label.
    void setAttributeText(const std::optional<TextInputMode> &mode);

    // These answer the label, so that it can be built in one expression.
    Label *setAlignment(Qt::Alignment alignment);
    Label *setLines(int lines);            ///< 0 for any number.
    Label *setLineHeight(int lineHeight);  ///< The most that a line of the present text may take.
    Label *setLineHeightForFX(int lineHeight) { return setAlignment(Qt::AlignHCenter)->setLineHeight(lineHeight); }

    /// Lets the text shrink, down to that share of its size, before it is cut. For amounts.
    Label *setMinimumScaleFactor(double factor);

    /// Whether the text ends in an ellipsis at the label's present size.
    bool isElided() const { return block().isElided(); }

    /// Whether the label is too low to show even its first line.
    bool isClipped() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const TextBlock &block() const;
    TextBlock fittedBlock(const TextLimits &limits) const;
    void textChanged();

    AttributedText m_runs;  ///< Never empty: the first run holds the style of an empty label.
    Qt::Alignment m_alignment = Qt::AlignLeft;
    int m_lines = 1;
    double m_minimumScaleFactor = 1;
    mutable std::optional<QSize> m_naturalSize;
    mutable std::optional<TextBlock> m_block;
    mutable TextLimits m_blockLimits;
};

/// A label with room at its sides, for tags.
class PaddingLabel : public Label {
public:
    template <class... Arguments>
    explicit PaddingLabel(Arguments &&...arguments) : Label(std::forward<Arguments>(arguments)...)
    {
        setContentsMargins(12, 0, 12, 0);
    }
};

/// A label of any number of lines.
Label *paragraph(const QString &text, const QFont &font, const QColor &color = palette::Text::primary);

}  // namespace kivra

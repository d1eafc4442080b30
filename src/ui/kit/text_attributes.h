#pragma once

#include "ui/kit/fonts.h"
#include "ui/kit/palette.h"

#include <QList>

#include <optional>

namespace kivra {

/// One run of text and its style.
struct TextAttributes {
    QString text;
    QFont font = fonts::bodyR();
    QColor textColor = palette::Text::primary;
    Qt::Alignment alignment = Qt::AlignHCenter;
    int lines = 1;  ///< How many lines a label may use; 0 for any number.
    bool hadUnderline = false;
    std::optional<int> maximumLineHeight;
    std::optional<int> headIndent;  ///< Of a paragraph's lines after the first.

    bool operator==(const TextAttributes &) const = default;
};

/// Runs that are joined in order.
using AttributedText = QList<TextAttributes>;

QString plainText(const AttributedText &runs);

/// The text and the styles of an HTML fragment; nothing that it refers to is loaded. `source` holds the HTML, and the
/// style of whatever the HTML leaves unstyled.
AttributedText html2AttributedString(const TextAttributes &source);
/// How wide a page's text is when read as rich text with the page's own fonts and sizes, its lines broken at
/// `width`: what a one-line page needs. Loads nothing that the page names.
double htmlTextWidth(const QString &page, double width);

/// Sets the digits of a text, with their points and commas, in a style of their own.
AttributedText highlightDigit(const QString &text, const QColor &baseColor, const QFont &baseFont,
                              const QColor &digitColor, const QFont &digitFont);

/// What a label shows: one plain style, several runs, or HTML.
class TextInputMode {
public:
    static TextInputMode text(const TextAttributes &attributes) { return {Kind::text, {attributes}}; }
    static TextInputMode attributeText(const AttributedText &attributes) { return {Kind::attributeText, attributes}; }
    static TextInputMode htmlText(const TextAttributes &attribute) { return {Kind::htmlText, {attribute}}; }

    /// All the text; for HTML, its source.
    QString text() const { return plainText(m_attributes); }

    /// The first of the largest fonts.
    QFont font() const;

    /// The runs to draw.
    AttributedText convertToAttribute() const;

    bool operator==(const TextInputMode &) const = default;

private:
    enum class Kind { text, attributeText, htmlText };
    TextInputMode(Kind kind, AttributedText attributes) : m_kind(kind), m_attributes(std::move(attributes)) {}

    Kind m_kind;
    AttributedText m_attributes;
};

}  // namespace kivra

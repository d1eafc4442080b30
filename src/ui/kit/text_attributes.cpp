/*
 * Turns HTML or plain text into runs that each have one style. QTextDocument parses the HTML,
 * after `readHtml` has converted its colours and held it to the bounds, and `readRuns` copies each
 * fragment's format onto the caller's attributes. `html2AttributedString` keeps recent results in
 * a static list without a lock, so it must stay on one thread.
 */
#include "ui/kit/text_attributes.h"

#include "base/text.h"
#include "ui/kit/rich_text_bounds.h"

#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

namespace kivra {

namespace {

/// A document that fetches no picture and no style sheet.
class SealedDocument final : public QTextDocument {
    QVariant loadResource(int, const QUrl &) override { return {}; }
};

/// Turns the "#rrggbbaa" of pages into the "#aarrggbb" that QTextDocument reads.
QString withQtColors(QString html)
{
    // `color: #11223380` becomes `color: #80112233`. Six digits do not match and stay as they are.
    static const QRegularExpression color(R"((color\s*[:=]\s*["']?#)([0-9a-f]{6})([0-9a-f]{2})\b)",
                                          QRegularExpression::CaseInsensitiveOption);
    return html.replace(color, R"(\1\3\2)");
}

/// Reads the HTML at a bounded cost, or its plain text when it is past the bounds.
void readHtml(QTextDocument &document, const QString &html)
{
    const QString source = withQtColors(html);
    std::optional<QString> bounded = boundedRichText(source);
    document.setHtml(bounded ? *bounded : plainRichText(source));
}

TextAttributes styled(TextAttributes run, const QTextCharFormat &format)
{
    // HTML can ask for any size; these limits, in pixels, hold it to a legible one. Points count
    // as 4/3 pixels, so 12 become 16.
    constexpr int smallest = 8;
    constexpr int largest = 72;
    if (format.hasProperty(QTextFormat::FontPixelSize))
        run.font.setPixelSize(std::clamp(format.intProperty(QTextFormat::FontPixelSize), smallest, largest));
    else if (format.hasProperty(QTextFormat::FontPointSize))
        run.font.setPixelSize(qRound(qBound<double>(smallest, format.fontPointSize() * 4 / 3, largest)));
    if (format.hasProperty(QTextFormat::FontWeight))
        run.font.setWeight(format.font().weight());
    if (format.hasProperty(QTextFormat::ForegroundBrush))
        run.textColor = format.foreground().color();
    // Unlike size, weight and colour, these are set even where the HTML says nothing, so an italic
    // or struck-out source font loses that style.
    run.font.setItalic(format.fontItalic());
    run.font.setStrikeOut(format.fontStrikeOut());
    run.hadUnderline = format.fontUnderline();
    return run;
}

AttributedText readRuns(const TextAttributes &source)
{
    SealedDocument document;
    readHtml(document, source.text);

    AttributedText runs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // The break goes onto the last run of the block before, once the new block has a fragment:
        // two paragraphs "a" and "b" give "a\n" and "b". An empty block adds nothing.
        bool startsParagraph = !runs.isEmpty();
        for (auto piece = block.begin(); !piece.atEnd(); ++piece) {
            TextAttributes run = styled(source, piece.fragment().charFormat());
            // An entity may stand for a character that reorders the text, which the plain text never holds.
            run.text = withoutHiddenCharacters(
                piece.fragment().text().remove(QChar::ObjectReplacementCharacter).replace(QChar::LineSeparator, '\n'));
            if (std::exchange(startsParagraph, false))
                runs.last().text += '\n';
            runs << run;
        }
    }
    return runs;
}

}  // namespace

QString plainText(const AttributedText &runs)
{
    QString text;
    for (const TextAttributes &run : runs)
        text += run.text;
    return text;
}

AttributedText html2AttributedString(const TextAttributes &source)
{
    // A card measures, lays out and draws each of its fields, and reads the field's HTML each time.
    constexpr qsizetype remembered = 16;
    static QList<std::pair<TextAttributes, AttributedText>> recent;
    // The whole source is compared, font and colour included, so the same HTML in another style is
    // read again.
    const auto found = std::ranges::find(recent, source, &std::pair<TextAttributes, AttributedText>::first);
    if (found != recent.end())
        return found->second;
    AttributedText runs = readRuns(source);
    // The entry added first goes, however lately it was used, since a hit does not move it.
    if (recent.size() == remembered)
        recent.removeFirst();
    recent.emplaceBack(source, runs);
    return runs;
}

double htmlTextWidth(const QString &page, double width)
{
    SealedDocument document;
    // The document's default margin would otherwise count towards the width.
    document.setDocumentMargin(0);
    readHtml(document, page);
    // Lines wrap at this width first; the ideal width is then what the wrapped text really takes
    // up.
    document.setTextWidth(width);
    return document.idealWidth();
}

AttributedText highlightDigit(const QString &text, const QColor &baseColor, const QFont &baseFont,
                              const QColor &digitColor, const QFont &digitFont)
{
    AttributedText runs;
    // Empty at first, so that it differs from either answer and the first character opens a run
    // before `runs.last()` is used.
    std::optional<bool> wasDigit;
    // Read as whole code points, so a surrogate pair is never split between runs. "Pay 1,250.00
    // now" gives "Pay ", "1,250.00" and " now"; a full stop or comma in ordinary text takes the
    // digit style too.
    for (const char32_t scalar : text.toUcs4()) {
        const bool isDigit = QChar::isDigit(scalar) || scalar == U'.' || scalar == U',';
        if (std::exchange(wasDigit, isDigit) != isDigit)
            runs << TextAttributes{{}, isDigit ? digitFont : baseFont, isDigit ? digitColor : baseColor};
        runs.last().text += QString::fromUcs4(&scalar, 1);
    }
    return runs;
}

QFont TextInputMode::font() const
{
    // The first of equally large runs wins; without any runs, the body font stands in.
    const auto largest =
        std::ranges::max_element(m_attributes, {}, [](const TextAttributes &run) { return run.font.pixelSize(); });
    return largest == m_attributes.end() ? fonts::bodyR() : largest->font;
}

AttributedText TextInputMode::convertToAttribute() const
{
    if (m_kind == Kind::attributeText)
        return m_attributes;
    // Every kind but `attributeText` needs at least one run here, and only the first is read.
    const TextAttributes &only = m_attributes.first();
    if (m_kind == Kind::htmlText)
        return html2AttributedString(only);
    // Only these five fields carry over; others, such as `hadUnderline`, return to their defaults.
    return {{only.text, only.font, only.textColor, only.alignment, only.lines}};
}

}  // namespace kivra

#include "ui/kit/text_block.h"

#include "base/text.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QTextLayout>
#include <QtMath>

#include <algorithm>
#include <numeric>
#include <unordered_map>

namespace kivra {

namespace {

constexpr QChar ellipsis(0x2026);
constexpr double unlimitedWidth = 1'000'000;

/// How far below the middle of a line its baseline lies, in ems: ideographs then sit centred.
constexpr double baselineDrop = 0.38;

/// The layout of the text, drawn in the order it was written. What `inWrittenOrder` puts in front of the text is the
/// layout's lead: the runs begin after it.
std::unique_ptr<QTextLayout> makeLayout(const AttributedText &runs)
{
    QString text = plainText(runs);
    text.replace(u"\r\n"_qs, u"\u200B\n"_qs).replace('\n', QChar::LineSeparator).replace('\r', QChar::LineSeparator);
    const qsizetype length = text.size();
    text = inWrittenOrder(text);

    QList<QTextLayout::FormatRange> formats;
    auto start = static_cast<int>(text.size() - length);
    for (const TextAttributes &run : runs) {
        QTextCharFormat format;
        if (run.font != runs.first().font)
            format.setFont(run.font);
        if (run.hadUnderline)
            format.setFontUnderline(true);
        format.setForeground(run.textColor);
        formats.append({start, static_cast<int>(run.text.size()), format});
        start += formats.last().length;
    }

    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(Qt::LeftToRight);
    auto layout = std::make_unique<QTextLayout>(text, runs.first().font);
    layout->setTextOption(option);
    layout->setFormats(formats);
    layout->setCacheEnabled(true);
    return layout;
}

/// The run with the largest font among those that a line shows.
const TextAttributes &tallestRun(const AttributedText &runs, const QTextLine &line, qsizetype lead)
{
    const TextAttributes *tallest = nullptr;
    qsizetype start = lead;
    for (const TextAttributes &run : runs) {
        const qsizetype end = start + run.text.size();
        const bool isOnLine = end > line.textStart() && start < line.textStart() + line.textLength();
        if (isOnLine && (!tallest || run.font.pixelSize() > tallest->font.pixelSize()))
            tallest = &run;
        start = end;
    }
    return tallest ? *tallest : runs.last();
}

int heightOf(const TextAttributes &run)
{
    const int natural = fonts::lineHeight(run.font);
    return run.maximumLineHeight > 0 ? std::min(natural, *run.maximumLineHeight) : natural;
}

/// The first `length` characters, and an ellipsis.
AttributedText cut(const AttributedText &runs, qsizetype length)
{
    AttributedText kept;
    for (const TextAttributes &run : runs) {
        kept << run;
        QString &text = kept.last().text;
        text.truncate(length);
        if (text.size() == length && !text.isEmpty() && text.back().isHighSurrogate())
            text.chop(1);  // Not half of a character.
        length -= run.text.size();
        if (length <= 0)
            break;
    }
    kept.last().text += ellipsis;
    return kept;
}

/// Where a line has to end so that an ellipsis fits after it.
qsizetype cutPosition(const QTextLayout &layout, const QTextLine &line, double room)
{
    int position = line.textStart() + line.textLength();
    const auto mustGo = [&] { return layout.text().at(position - 1).isSpace() || line.cursorToX(position) > room; };
    while (position > line.textStart() && mustGo())
        position = layout.previousCursorPosition(position);
    return position;
}

/// Whether a code point reads as a picture of its own: an emoji.
bool isEmoji(char32_t scalar)
{
    return scalar >= 0x2600 && QChar::category(scalar) == QChar::Symbol_Other;
}

/// Whether a line that ends a paragraph holds a single ideograph or emoji, with no more than punctuation beside it.
bool isOrphan(const QString &text, const QTextLine &line)
{
    int characters = 0;
    for (const char32_t scalar : text.mid(line.textStart(), line.textLength()).toUcs4()) {
        if (QChar::script(scalar) == QChar::Script_Han || isEmoji(scalar)) {
            if (++characters > 1)
                return false;
            continue;
        }
        const bool isMark = QChar::category(scalar) == QChar::Mark_NonSpacing || scalar == 0x200D;  // Joiners.
        if (!(QChar::isPunct(scalar) || QChar::isSpace(scalar) || QChar::isSymbol(scalar) || isMark))
            return false;
    }
    return characters == 1;
}

/// The stretches of a text that read as one and are never broken across lines: a figure with the ideograph that
/// follows it ("500 元", "3 月", "63 號") or the currency that stands before or after it ("NT$ 12,345",
/// "3,250.00 USD", "新臺幣 300 萬元"), a serial or account number, whose groups are joined by hyphens or single
/// spaces, a telephone number ("(02) 2720-0000"), a span of time ("02:00–06:00") and a branch's short name
/// ("信義分行").
std::vector<std::pair<int, int>> unbreakableSpans(const QString &text)
{
    // Each stretch but a branch's name holds a digit: most texts hold none, and are spared the searches. A surrogate
    // may be half of a digit beyond the first plane, which the patterns read as one too.
    if (std::ranges::none_of(text, [](QChar c) { return c.isDigit() || c.isSurrogate(); }) && !text.contains(u"分行"))
        return {};
    static const QRegularExpression figure(
        QStringLiteral(R"((?<![\p{L}\d.,$])(?:(?:(?:[A-Z]{2})?\$|[A-Z]{3}|[¥€£])\s?(?=\d))?\d(?:[\d,.]*\d)?(?:\s?%)?)"
                       R"((?:\s*(?:\p{Han}|[A-Z]{3}(?![A-Za-z])))?)"));
    static const QRegularExpression serial(QStringLiteral(
        R"((?<![A-Za-z\d])(?:[A-Za-z\d]*\d[A-Za-z\d]*(?:-[A-Za-z\d]+)+|[A-Za-z]{0,4}\d{3,}[A-Za-z\d]*(?: \d{2,}[A-Za-z\d]*)+))"));
    static const QRegularExpression named(QStringLiteral(
        R"((?:新[臺台]幣|[臺台]幣|美金|美元|日圓|港幣|人民幣|歐元)\s?\d(?:[\d,.]*\d)?(?:\s?\p{Han}{1,2})?)"
        R"(|\(\d{2,4}\)\s?\d{3,4}(?:-\d{3,4})?)"
        R"(|(?<!\d)\d{1,2}:\d{2}\s?[–~\-]\s?\d{1,2}:\d{2})"
        R"(|\p{Han}{2}分行)"));
    std::vector<std::pair<int, int>> spans;
    for (const QRegularExpression *pattern : {&figure, &serial, &named}) {
        for (const QRegularExpressionMatch &match : pattern->globalMatch(text)) {
            if (match.capturedLength() > 1)
                spans.emplace_back(static_cast<int>(match.capturedStart()), static_cast<int>(match.capturedEnd()));
        }
    }
    std::ranges::sort(spans);
    return spans;
}

/// Where the stretch that a line break falls inside begins, when the line before holds more than that stretch.
std::optional<int> splitSpanStart(const std::vector<std::pair<int, int>> &spans, int lineStart, int previousStart)
{
    for (const auto &[start, end] : spans) {
        if (start >= lineStart)
            break;
        if (end > lineStart && start > previousStart)
            return start;
    }
    return std::nullopt;
}

/// Whether a word too long for its line, a code or an account number, was split so that its last letter or digit
/// stands alone on the line below.
bool isSplitWordTail(const QString &text, const QTextLine &line)
{
    const QString tail = text.mid(line.textStart(), line.textLength()).trimmed();
    return tail.size() == 1 && tail.front().isLetterOrNumber() && line.textStart() > 0 &&
           text.at(line.textStart() - 1).isLetterOrNumber();
}

bool endsParagraph(const QString &text, const QTextLine &line)
{
    const int end = line.textStart() + line.textLength();
    return end >= text.size() || text.at(end - 1) == QChar::LineSeparator;
}

}  // namespace

TextBlock::TextBlock(const AttributedText &runs, const TextLimits &limits)
{
    if (std::ranges::all_of(runs, [](const TextAttributes &run) { return run.text.isEmpty(); }))
        return;
    const qsizetype length =
        std::accumulate(runs.begin(), runs.end(), qsizetype(0),
                        [](qsizetype sum, const TextAttributes &run) { return sum + run.text.size(); });
    const AttributedText shown = length > maximumLaidOutCharacters ? cut(runs, maximumLaidOutCharacters) : runs;
    m_isElided = length > maximumLaidOutCharacters;
    if (const auto position = breakLines(shown, limits)) {
        m_isElided = true;
        breakLines(cut(shown, *position), limits);
        return;
    }
    mendBreaks(shown, limits);
}

void TextBlock::mendBreaks(const AttributedText &runs, const TextLimits &limits)
{
    // A paragraph's last ideograph or emoji alone on a line reads as a slip, and so do a figure parted from its unit
    // or its currency, a serial broken in two and the last digit of a split number: the line before gives up what
    // belongs to the next. Each mend may add one line to its paragraph, within the limits. Paragraphs are mended side
    // by side, each at its first slip in a round, so a long text (a page of terms from the bank) costs a few layouts,
    // not one for each slip.
    if (lineCount() < 2)
        return;  // A line alone has no break to mend.
    const QString text = m_layout->text();
    const std::vector<std::pair<int, int>> spans = unbreakableSpans(text);
    QSet<int> refused;
    for (int round = 0; round < maximumMendingRounds; ++round) {
        QHash<int, double> mends;  // By the start of the line that gives up its end.
        QHash<int, int> paragraphOf;
        int paragraph = m_lead;
        for (int index = 1; index < lineCount(); ++index) {
            const QTextLine line = m_layout->lineAt(index);
            const QTextLine previous = m_layout->lineAt(index - 1);
            if (endsParagraph(text, previous)) {
                paragraph = line.textStart();
                continue;  // A break that the text asks for.
            }
            if (paragraphOf.contains(paragraph) || refused.contains(previous.textStart()) ||
                m_narrowed.contains(previous.textStart()))
                continue;
            const int previousStart = std::max(previous.textStart(), m_lead);
            std::optional<int> keepFrom = splitSpanStart(spans, line.textStart(), previousStart);
            if (!keepFrom && endsParagraph(text, line) && line.textStart() - previousStart >= 3 &&
                (isOrphan(text, line) || isSplitWordTail(text, line))) {
                int end = line.textStart();
                while (end > previousStart && text.at(end - 1).isSpace())
                    --end;
                keepFrom = m_layout->previousCursorPosition(end);
            }
            if (!keepFrom)
                continue;
            mends.insert(previous.textStart(), previous.cursorToX(*keepFrom) + 0.5);
            paragraphOf.insert(paragraph, previous.textStart());
        }
        if (mends.isEmpty())
            return;
        const QHash<int, int> linesBefore = linesByParagraph();
        const QHash<int, double> kept = m_narrowed;
        m_narrowed.insert(mends);
        if (breakLines(runs, limits) || (limits.lines > 0 && lineCount() > limits.lines)) {
            m_narrowed = kept;  // What fitted before has to fit still.
            breakLines(runs, limits);
            return;
        }
        // A mend that costs its paragraph more than one line moves too much: it is taken back.
        const QHash<int, int> linesAfter = linesByParagraph();
        bool tookBack = false;
        for (auto mend = paragraphOf.cbegin(); mend != paragraphOf.cend(); ++mend) {
            if (linesAfter.value(mend.key()) > linesBefore.value(mend.key()) + 1) {
                m_narrowed.remove(mend.value());
                refused.insert(mend.value());
                tookBack = true;
            }
        }
        if (tookBack)
            breakLines(runs, limits);
    }
}

QHash<int, int> TextBlock::linesByParagraph() const
{
    QHash<int, int> counts;
    const QString text = m_layout->text();
    int paragraph = m_lead;
    for (int index = 0; index < lineCount(); ++index) {
        const QTextLine line = m_layout->lineAt(index);
        ++counts[paragraph];
        if (endsParagraph(text, line))
            paragraph = line.textStart() + line.textLength();
    }
    return counts;
}

TextBlock::TextBlock(TextBlock &&) noexcept = default;
TextBlock &TextBlock::operator=(TextBlock &&) noexcept = default;
TextBlock::~TextBlock() = default;

std::optional<qsizetype> TextBlock::breakLines(const AttributedText &runs, const TextLimits &limits)
{
    m_layout = makeLayout(runs);
    m_lead = static_cast<int>(m_layout->text().size() -
                              std::accumulate(runs.begin(), runs.end(), qsizetype(0),
                                              [](qsizetype sum, const auto &run) { return sum + run.text.size(); }));
    m_lines.clear();
    m_height = 0;
    const QString text = m_layout->text();
    const double width = std::clamp(limits.width.value_or(unlimitedWidth), 1.0, unlimitedWidth);
    QTextOption option = m_layout->textOption();
    if (limits.lines == 1) {
        option.setWrapMode(QTextOption::WrapAnywhere);  // A single line is filled to its end before it is cut.
        m_layout->setTextOption(option);
    }

    bool overflows = false;
    m_layout->beginLayout();
    for (QTextLine line = m_layout->createLine(); line.isValid(); line = m_layout->createLine()) {
        const bool startsParagraph = line.textStart() == 0 || text.at(line.textStart() - 1) == QChar::LineSeparator;
        const int indent = startsParagraph ? 0 : runs.first().headIndent.value_or(0);
        const auto narrowed = m_narrowed.constFind(line.textStart());
        line.setLineWidth(narrowed != m_narrowed.cend() ? std::min(width - indent, *narrowed) : width - indent);
        if (line.textLength() == 0)
            break;  // A line break at the very end starts no line.
        const TextAttributes &tallest = tallestRun(runs, line, m_lead);
        const int height = heightOf(tallest);
        overflows =
            !m_lines.empty() && (lineCount() == limits.lines || (limits.height && m_height + height > *limits.height));
        if (overflows)
            break;
        m_lines.push_back(
            {line.naturalTextWidth(), m_height + height / 2.0 + tallest.font.pixelSize() * baselineDrop, indent});
        m_height += height;
    }
    m_layout->endLayout();
    if (!overflows)
        return std::nullopt;

    const QTextLine last = m_layout->lineAt(lineCount() - 1);
    const double ellipsisWidth = QFontMetricsF(tallestRun(runs, last, m_lead).font).horizontalAdvance(ellipsis);
    return std::max<qsizetype>(cutPosition(*m_layout, last, width - m_lines.back().indent - ellipsisWidth) - m_lead, 0);
}

QStringList TextBlock::lineTexts() const
{
    QStringList texts;
    for (int index = 0; index < lineCount(); ++index) {
        const QTextLine line = m_layout->lineAt(index);
        const int start = std::max(line.textStart(), m_lead);
        texts << m_layout->text().mid(start, line.textStart() + line.textLength() - start);
    }
    return texts;
}

bool TextBlock::breaksAWhole() const
{
    if (lineCount() < 2)
        return false;
    const QString text = m_layout->text();
    const auto isOfAWord = [](QChar c) { return c.isDigit() || (c.isLetter() && c.script() == QChar::Script_Latin); };
    const std::vector<std::pair<int, int>> spans = unbreakableSpans(text);
    for (int index = 1; index < lineCount(); ++index) {
        const QTextLine previous = m_layout->lineAt(index - 1);
        const int start = m_layout->lineAt(index).textStart();
        if (endsParagraph(text, previous) || start <= m_lead)
            continue;
        if (isOfAWord(text.at(start - 1)) && isOfAWord(text.at(start)))
            return true;
        if (std::ranges::any_of(spans, [start](const auto &span) { return span.first < start && start < span.second; }))
            return true;
    }
    return false;
}

QSize TextBlock::size() const
{
    double width = 0;
    for (const Line &line : m_lines)
        width = std::max(width, line.indent + line.width);
    return {qCeil(width), m_height};
}

void TextBlock::draw(QPainter &painter, const QRectF &area, Qt::Alignment alignment) const
{
    const double across = alignment & Qt::AlignRight ? 1 : alignment & Qt::AlignHCenter ? 0.5 : 0;
    const double down = alignment & Qt::AlignBottom ? 1 : alignment & Qt::AlignTop ? 0 : 0.5;
    const double top = area.top() + (area.height() - m_height) * down;
    const QRectF visible = painter.hasClipping() ? painter.clipBoundingRect() : QRectF();
    for (int index = 0; index < lineCount(); ++index) {
        const Line &place = m_lines[index];
        const QTextLine line = m_layout->lineAt(index);
        const QPointF origin(area.left() + place.indent + (area.width() - place.indent - place.width) * across,
                             top + place.baseline - line.ascent());
        if (visible.isNull() || (origin.y() < visible.bottom() && origin.y() + line.height() > visible.top()))
            line.draw(&painter, origin);
    }
}

QSize textSize(const QString &text, const QFont &font, const TextLimits &limits)
{
    // Views measure the same few titles, tags and amounts at every layout; breaking a text into lines is the costly
    // part of a measure. The cache is forgotten whole once it is full.
    struct Measure {
        QString text;
        QFont font;
        TextLimits limits;
        bool operator==(const Measure &) const = default;
    };
    struct MeasureHash {
        size_t operator()(const Measure &measure) const noexcept
        {
            return qHashMulti(0, measure.text, measure.font, measure.limits.width.value_or(-1),
                              measure.limits.height.value_or(-1), measure.limits.lines);
        }
    };
    constexpr std::size_t capacity = 2048;
    thread_local std::unordered_map<Measure, QSize, MeasureHash> measured;
    Measure key{text, font, limits};
    if (const auto found = measured.find(key); found != measured.end())
        return found->second;
    if (measured.size() >= capacity)
        measured.clear();
    const QSize size = TextBlock({{text, font}}, limits).size();
    measured.emplace(std::move(key), size);
    return size;
}

int textWidth(const QString &text, const QFont &font)
{
    return textSize(text, font).width();
}

void drawText(QPainter &painter, const QRectF &area, const TextAttributes &run)
{
    TextBlock({run}, {area.width(), qCeil(area.height()), run.lines}).draw(painter, area, run.alignment);
}

}  // namespace kivra

#include "ui/kit/label.h"

#include "ui/kit/layout_tables.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace kivra {

namespace {

AttributedText scaled(AttributedText runs, double factor)
{
    for (TextAttributes &run : runs)
        run.font.setPixelSize(std::max(qRound(run.font.pixelSize() * factor), 1));
    return runs;
}

}  // namespace

Label::Label(const QString &text, const QFont &font, const QColor &color, QWidget *parent)
    : Box(parent), m_runs{{text, font, color}}
{
    setAccessibleName(text);
}

void Label::setText(const QString &text)
{
    TextAttributes run = m_runs.first();
    run.text = text;
    setAttributedText({run});
}

void Label::setTextFont(const QFont &font)
{
    for (TextAttributes &run : m_runs)
        run.font = font;
    textChanged();
}

void Label::setTextColor(const QColor &color)
{
    for (TextAttributes &run : m_runs)
        run.textColor = color;
    textChanged();
}

void Label::setAttributedText(const AttributedText &runs)
{
    if (runs.isEmpty()) {
        setText({});
    } else if (runs != m_runs) {
        m_runs = runs;
        setAccessibleName(text());
        textChanged();
    }
}

void Label::setAttributeText(const std::optional<TextInputMode> &mode)
{
    const AttributedText runs = mode ? mode->convertToAttribute() : AttributedText();
    if (!runs.isEmpty())
        setAlignment(runs.first().alignment)->setLines(runs.first().lines);
    setAttributedText(runs);
}

Label *Label::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
    return this;
}

Label *Label::setLines(int lines)
{
    m_lines = lines;
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(lines != 1);
    setSizePolicy(policy);
    textChanged();
    return this;
}

Label *Label::setLineHeight(int lineHeight)
{
    for (TextAttributes &run : m_runs)
        run.maximumLineHeight = lineHeight;
    textChanged();
    return this;
}

Label *Label::setMinimumScaleFactor(double factor)
{
    m_minimumScaleFactor = factor;
    textChanged();
    return this;
}

bool Label::isClipped() const
{
    // A line's leading may go without any ink being lost.
    constexpr double inkShare = 0.75;
    return block().size().height() * inkShare > height();
}

QSize Label::sizeHint() const
{
    if (!m_naturalSize)
        m_naturalSize = TextBlock(m_runs, {.lines = m_lines}).size();
    return m_naturalSize->grownBy(contentsMargins());
}

QSize Label::minimumSizeHint() const
{
    return {0, m_lines == 1 ? sizeHint().height() : 0};
}

int Label::heightForWidth(int width) const
{
    const TextLimits limits{.width = width - horizontal(contentsMargins()), .lines = m_lines};
    return fittedBlock(limits).size().height() + vertical(contentsMargins());
}

void Label::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    paintSurface(painter, event->rect());
    painter.setClipRect(event->rect());
    block().draw(painter, contentsRect(), m_alignment);
}

const TextBlock &Label::block() const
{
    const TextLimits limits{contentsRect().width(), contentsRect().height(), m_lines};
    if (!m_block || limits != m_blockLimits) {
        m_block = fittedBlock(limits);
        m_blockLimits = limits;
    }
    return *m_block;
}

TextBlock Label::fittedBlock(const TextLimits &limits) const
{
    constexpr int stepInPercent = 5;
    TextBlock block(m_runs, limits);
    for (int percent = 100 - stepInPercent; block.isElided() && percent >= m_minimumScaleFactor * 100;
         percent -= stepInPercent)
        block = TextBlock(scaled(m_runs, percent / 100.0), limits);
    // A code or a figure too wide for its line reads wrong broken in two, as a serial number does on the narrowest
    // phone: a short text is drawn smaller, down to four fifths of its size, where that keeps it whole, also when the
    // label's height was measured for the smaller text. Else it stays as it was.
    constexpr int wholeDownToPercent = 80;
    constexpr qsizetype shortText = 64;
    const auto isShort = [this] {
        qsizetype length = 0;
        for (const TextAttributes &run : m_runs)
            length += run.text.size();
        return length <= shortText;
    };
    if (m_lines != 1 && (block.isElided() || block.breaksAWhole()) && isShort()) {
        for (int percent = 100 - stepInPercent; percent >= wholeDownToPercent; percent -= stepInPercent) {
            TextBlock smaller(scaled(m_runs, percent / 100.0), limits);
            if (!smaller.isElided() && !smaller.breaksAWhole())
                return smaller;
        }
    }
    return block;
}

void Label::textChanged()
{
    m_naturalSize.reset();
    m_block.reset();
    updateGeometry();
    update();
}

Label *paragraph(const QString &text, const QFont &font, const QColor &color)
{
    return (new Label(text, font, color))->setLines(0);
}

}  // namespace kivra

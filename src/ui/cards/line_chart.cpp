/*
 * Draws one or more series as lines over a value axis and a row of dates, and works out the labels
 * of both axes. setSeries records the range of the values and the length of the longest series;
 * paintEvent widens that range, measures the value labels to find the plot area, and from these
 * makes the two mappings to pixels that grid, dates, lines and markers share. Series are placed by
 * index, so points with the same index stand at the same x. The label functions do not touch the
 * widget and can be used without it.
 */
#include "ui/cards/line_chart.h"

#include "ui/kit/palette.h"
#include "ui/kit/text_block.h"

#include <QDate>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace kivra {
namespace {

constexpr int axisFontSize = 10;
constexpr double markerRadius = 2.5;
constexpr int longestSeries = 1'000;  // Points beyond this are thinned before drawing: no pixel would show them.

QFont axisFont()
{
    return fonts::kivraFont(fonts::KivraFont::medium, axisFontSize);
}

// Shortens "2024/03/05" to "2024/03"; a text that is not such a date is shown unchanged.
QString yearAndMonth(const QString &text)
{
    const QDate date = QDate::fromString(text, "yyyy/MM/dd");
    return date.isValid() ? date.toString("yyyy/MM") : text;
}

}  // namespace

// Every tie counts: {3, 1, 4, 1} gives 1, 2 and 3, and a flat series gives all its indexes, which
// is why paintEvent thins the marks.
QList<qsizetype> extremeIndexes(const QList<double> &values)
{
    // std::ranges::minmax needs at least one value.
    if (values.isEmpty())
        return {};
    const auto [lowest, highest] = std::ranges::minmax(values);
    QList<qsizetype> indexes;
    for (qsizetype index = 0; index < values.size(); ++index) {
        if (values[index] == lowest || values[index] == highest)
            indexes.append(index);
    }
    return indexes;
}

// Places each label in the middle of one of `count` equal parts of the axis, away from its ends.
// With 13 dates and 3 labels there are 7 positions, and slots 1, 3 and 5 fall on indexes 2, 6 and
// 10.
QList<AxisLabel> fundDateLabels(const QStringList &dates, qsizetype labelCount)
{
    const qsizetype points = dates.size();
    if (points == 0)
        return {};
    if (points == 1)
        return {{0, yearAndMonth(dates.first())}};
    constexpr qsizetype mostLabels = 12;
    // The upper limit is at least 1 for two dates or more, as std::clamp needs; the shorter lists
    // have returned above.
    const qsizetype count = std::clamp<qsizetype>(labelCount, 1, std::min(mostLabels, (points - 1) / 2 + 1));
    const qsizetype positions = 2 * count + 1;
    QList<AxisLabel> labels;
    for (qsizetype slot = 1; slot < positions; slot += 2) {
        const auto index = static_cast<qsizetype>(std::lround(
            static_cast<double>(slot) * static_cast<double>(points - 1) / static_cast<double>(positions - 1)));
        if (labels.isEmpty() || labels.last().index != index)
            labels.append({index, yearAndMonth(dates[index])});
    }
    return labels;
}

// Unlike fundDateLabels, this labels the first and the last date and leaves the texts whole. Ten
// dates with room for 4 give the indexes 0, 3, 6 and 9.
QList<AxisLabel> spreadLabels(const QStringList &dates, int room)
{
    const qsizetype points = dates.size();
    if (points == 0 || room < 1)
        return {};
    // Room for one label is raised to two, so that both ends are named. The count is 1 only for a
    // single date, which the loop treats apart because it would divide by zero.
    const qsizetype count = std::min<qsizetype>(points, std::max(room, 2));
    QList<AxisLabel> labels;
    for (qsizetype slot = 0; slot < count; ++slot) {
        const qsizetype index =
            count == 1
                ? 0
                : static_cast<qsizetype>(std::lround(static_cast<double>(slot) * static_cast<double>(points - 1) /
                                                     static_cast<double>(count - 1)));
        if (labels.isEmpty() || labels.last().index != index)
            labels.append({index, dates[index]});
    }
    return labels;
}

// Runs from the lowest value up, both ends included: 0 to 10 with 5 labels and 1 digit gives 0.0,
// 2.5, 5.0, 7.5 and 10.0.
QStringList valueLabels(double lowest, double highest, qsizetype count, qsizetype digits)
{
    constexpr qsizetype mostLabels = 8;
    constexpr qsizetype mostDigits = 6;
    // At least two labels, or the division by count - 1 below would be by zero.
    count = std::clamp<qsizetype>(count, 2, mostLabels);
    digits = std::clamp<qsizetype>(digits, 0, mostDigits);
    QStringList labels;
    for (qsizetype index = 0; index < count; ++index) {
        const double value = lowest + (highest - lowest) * static_cast<double>(index) / static_cast<double>(count - 1);
        labels.append(QString::number(value, 'f', static_cast<int>(digits)));
    }
    return labels;
}

LineChart::LineChart(QWidget *parent) : Box(parent)
{
    setBackgroundColor(palette::white);
    // Lets mouse events through to the widget underneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void LineChart::setSeries(const QList<ChartSeries> &series)
{
    m_series = series;
    m_pointCount = 0;
    bool isFirst = true;
    for (const ChartSeries &each : series) {
        m_pointCount = std::max(m_pointCount, each.values.size());
        for (const double value : each.values) {
            // Values that are not finite stay out of the range, which they would spoil, but still
            // count as points, so the others keep their places on the axis.
            if (!std::isfinite(value))
                continue;
            // The first finite value overwrites the range of the former series instead of being
            // compared with it.
            m_lowest = isFirst ? value : std::min(m_lowest, value);
            m_highest = isFirst ? value : std::max(m_highest, value);
            isFirst = false;
        }
    }
    if (isFirst)
        m_lowest = m_highest = 0;
    update();
}

// Stores both numbers as given; valueLabels brings them within limits when the chart is painted.
void LineChart::setValueAxis(qsizetype count, qsizetype digits)
{
    m_valueCount = count;
    m_digits = digits;
    update();
}

void LineChart::paintEvent(QPaintEvent *event)
{
    Box::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    // An even range around a flat line, so that it runs through the middle rather than along an edge.
    double lowest = m_lowest;
    double highest = m_highest;
    // This also keeps yOf from dividing by zero. A flat line at 100 gets the range 99 to 101, and
    // one at 0 gets -0.01 to 0.01.
    if (highest - lowest < 1e-9) {
        const double margin = std::max(std::abs(highest) * 0.01, 0.01);
        lowest -= margin;
        highest += margin;
    } else {
        // Leaves 8 percent free on each side: values from 100 to 200 are drawn on an axis from 92
        // to 208, and the labels name these wider ends.
        const double margin = (highest - lowest) * 0.08;
        lowest -= margin;
        highest += margin;
    }
    const QStringList values = valueLabels(lowest, highest, m_valueCount, m_digits);
    const QFont font = axisFont();
    int valueWidth = 0;
    for (const QString &value : values)
        valueWidth = std::max(valueWidth, textWidth(value, font));
    const int labelHeight = fonts::lineHeight(font);
    // The left edge leaves room for the widest value label, so the labels must be made first. Half
    // a line stays free above, because the top label is centred on its grid line, and a full line
    // below for the dates.
    const QRectF plot = QRectF(rect()).adjusted(valueWidth + 6, labelHeight / 2.0, -6, -labelHeight - 4);
    if (plot.width() < 4 || plot.height() < 4)
        return;

    // Pixels grow downwards, so values are measured up from the bottom: on an axis from 92 to 208,
    // 150 lies halfway.
    const auto yOf = [&](double value) {
        return plot.bottom() - (value - lowest) / (highest - lowest) * plot.height();
    };
    const auto xOf = [&](qsizetype index) {
        return m_pointCount <= 1
                   ? plot.center().x()
                   : plot.left() + plot.width() * static_cast<double>(index) / static_cast<double>(m_pointCount - 1);
    };

    painter.setFont(font);
    for (qsizetype index = 0; index < values.size(); ++index) {
        // Must stay the same formula as in valueLabels, or the labels would no longer name their
        // grid lines. The number of lines is taken from the list, after its limits were applied.
        const double value =
            lowest + (highest - lowest) * static_cast<double>(index) / static_cast<double>(values.size() - 1);
        const double y = yOf(value);
        painter.setPen(QPen(palette::Contents::disable, 0.5));
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        drawText(painter, QRectF(0, y - labelHeight / 2.0, valueWidth + 2, labelHeight),
                 {values[index], font, palette::Text::primary, Qt::AlignRight | Qt::AlignVCenter});
    }
    painter.setPen(QPen(palette::Contents::disable, 1));
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());

    for (const AxisLabel &label : std::as_const(m_dateLabels)) {
        // Date labels are kept apart from the series, so an index may lie beyond the points; such
        // a label is skipped. Index 0 is let through even without points.
        if (label.index < 0 || label.index >= std::max<qsizetype>(m_pointCount, 1))
            continue;
        // Under its point, but clear of the value column, whose lowest label stands just above this row.
        const double textRoom = textWidth(label.text, font) + 1;
        const double left = std::clamp(xOf(label.index) - textRoom / 2, plot.left(), width() - textRoom);
        drawText(painter, QRectF(left, plot.bottom() + 3, textRoom, labelHeight),
                 {label.text, font, palette::Text::primary, Qt::AlignLeft | Qt::AlignVCenter});
    }

    // Set only after the axis texts, which lie outside the plot and would be cut off. The extra
    // margin keeps markers at the edge whole.
    painter.setClipRect(plot.adjusted(-markerRadius - 1, -markerRadius - 1, markerRadius + 1, markerRadius + 1));
    for (const ChartSeries &series : std::as_const(m_series)) {
        const qsizetype count = series.values.size();
        if (count == 0)
            continue;
        // The division cuts, so thinning starts at twice the limit: 1,999 points are all drawn,
        // while 2,500 are drawn with a step of 2.
        const qsizetype step = std::max<qsizetype>(1, count / longestSeries);
        QPainterPath path;
        for (qsizetype index = 0; index < count; index += step) {
            const QPointF point(xOf(index), yOf(std::isfinite(series.values[index]) ? series.values[index] : 0));
            if (index == 0)
                path.moveTo(point);
            else
                path.lineTo(point);
        }
        // Steps above 1 can pass over the last point, so the line is led to it.
        if (step > 1)
            path.lineTo(xOf(count - 1), yOf(series.values.last()));
        painter.setPen(QPen(series.color, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        // A path of one point has no segment to draw, so a single value becomes a level line
        // across the plot.
        if (count == 1)
            painter.drawLine(QPointF(plot.left(), yOf(series.values.first())),
                             QPointF(plot.right(), yOf(series.values.first())));
        else
            painter.drawPath(path);
        if (!series.marksExtremes)
            continue;
        // Looked for in the whole series, not only in the points left after thinning.
        const QList<qsizetype> marks = extremeIndexes(series.values);
        // Keeps a flat series from being covered with circles: 500 marks are drawn with a step of
        // 10, so 50 of them.
        const qsizetype markStep = std::max<qsizetype>(1, marks.size() / 50);
        for (qsizetype each = 0; each < marks.size(); each += markStep) {
            const QPointF point(xOf(marks[each]), yOf(series.values[marks[each]]));
            painter.setBrush(palette::white);
            painter.setPen(QPen(series.color, 1.5));
            painter.drawEllipse(point, markerRadius, markerRadius);
        }
    }
}

}  // namespace kivra

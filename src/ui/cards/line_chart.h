/// A small line chart, painted: lines through points, marked extremes, and labelled axes.
#pragma once

#include "ui/kit/box.h"

#include <QList>

namespace kivra {

struct ChartSeries {
    QList<double> values;
    QColor color;
    bool marksExtremes = false;  ///< A ring on every highest and lowest point.
};

/// A label under the plot, at a point's index.
struct AxisLabel {
    qsizetype index = 0;
    QString text;
    bool operator==(const AxisLabel &) const = default;
};

/// The indexes of the highest and the lowest values, ties included, in order.
QList<qsizetype> extremeIndexes(const QList<double> &values);

/// Every second of `2 × labelCount + 1` evenly spread positions gets its date, so that `labelCount` labels show.
/// A date written "yyyy/MM/dd" shows as "yyyy/MM". The count is held between 1 and 12, and to the number of points.
QList<AxisLabel> fundDateLabels(const QStringList &dates, qsizetype labelCount);
/// Dates spread evenly: at most `room` labels, the first and last point always among them.
QList<AxisLabel> spreadLabels(const QStringList &dates, int room);
/// `count` evenly spread values from the lowest to the highest, with `digits` decimals; both are held to sane ranges.
QStringList valueLabels(double lowest, double highest, qsizetype count, qsizetype digits);

class LineChart : public Box {
public:
    explicit LineChart(QWidget *parent = nullptr);

    void setSeries(const QList<ChartSeries> &series);
    void setDateLabels(const QList<AxisLabel> &labels) { m_dateLabels = labels; }
    /// How many value labels the left axis shows, and with how many decimals.
    void setValueAxis(qsizetype count, qsizetype digits);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<ChartSeries> m_series;
    QList<AxisLabel> m_dateLabels;
    qsizetype m_valueCount = 4;
    qsizetype m_digits = 2;
    qsizetype m_pointCount = 0;
    double m_lowest = 0;
    double m_highest = 0;
};

}  // namespace kivra

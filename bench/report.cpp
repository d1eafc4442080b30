/*
 * Turns raw samples into the text and JSON of a results table. figureOf folds samples into a
 * Figure, Growth compares neighbouring figures, and the describing functions word either for a
 * Line, which print and toJson write out. No state is shared, so the functions can be called in
 * any order. A negative sample means a failed run, and an empty optional means that two figures
 * could not be compared.
 */
#include "bench/report.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace kivra::bench {

double median(std::vector<double> values)
{
    if (values.empty())
        return -1;
    std::ranges::sort(values);
    const size_t middle = values.size() / 2;
    // An even count has no middle, so the two around it are averaged: 4, 1, 3, 2 sorts to 1, 2, 3,
    // 4 and gives (2 + 3) / 2 = 2.5.
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double percentile(std::vector<double> values, double share)
{
    if (values.empty())
        return -1;
    std::ranges::sort(values);
    // The rank, counted from 1: a share of 0.5 of five values gives ceil(2.5) = 3, the third
    // smallest. The result is always one of the values, with no interpolation.
    const auto index = static_cast<size_t>(std::ceil(share * static_cast<double>(values.size())));
    // A share of 0 gives rank 0, which would wrap around when 1 is taken off, and a share above 1
    // would read past the end.
    return values[std::clamp<size_t>(index, 1, values.size()) - 1];
}

QJsonArray toArray(const std::vector<double> &values)
{
    QJsonArray array;
    for (const double value : values)
        array.append(value);
    return array;
}

std::vector<double> numbers(const QJsonArray &array)
{
    std::vector<double> values;
    values.reserve(static_cast<std::size_t>(array.size()));
    // An entry that is not a number becomes -1, so figureOf counts it as a failed run.
    for (const QJsonValue value : array)
        values.push_back(value.toDouble(-1));
    return values;
}

Figure figureOf(const std::vector<double> &samples)
{
    std::vector<double> measured;
    std::ranges::copy_if(samples, std::back_inserter(measured), [](double value) { return value >= 0; });
    // Samples 5, -1, 7 give a median of 6, a count of 2 and 1 failed. No samples at all give a
    // figure that is not whole either.
    return {.median = median(measured),
            .count = std::ssize(measured),
            .failed = std::ssize(samples) - std::ssize(measured)};
}

bool reaches(const Figure &figure, double atMost)
{
    // isWhole has to be asked too: a figure without measurements has the median -1, which is below
    // any ordinary target.
    return figure.isWhole() && figure.median <= atMost;
}

namespace {

QString number(double value)
{
    // Gives about three digits: 3.256 becomes 3.26, 61.84 becomes 61.8 and 304.2 becomes 304. The
    // limits apply before rounding, so 9.999 becomes 10.00.
    return QString::number(value, 'f', value < 10 ? 2 : value < 1000 ? 1 : 0);
}

QString thousands(int count)
{
    QLocale english(QLocale::English);
    return english.toString(count);
}

}  // namespace

QString ms(double value)
{
    return value < 0 ? QStringLiteral("failed") : number(value) + " ms";
}

QString describe(const Figure &figure, const QString &unit)
{
    const qsizetype runs = figure.count + figure.failed;
    if (figure.count == 0)
        return QString("failed ×%1").arg(runs);
    QString text = QString("%1 %2 ×%3").arg(number(figure.median), unit).arg(runs);
    if (figure.failed > 0)
        text += QString(" (%1 failed)").arg(figure.failed);
    return text;
}

std::vector<std::optional<double>> Growth::ratios() const
{
    std::vector<std::optional<double>> values;
    // Each figure is paired with the one before it, so n figures give n - 1 entries, and one
    // figure or none gives an empty list. A failed pair still adds an empty entry, which keeps
    // positions in step with the counts.
    for (size_t index = 1; index < figures.size(); ++index) {
        const Figure &before = figures[index - 1], &after = figures[index];
        if (before.isWhole() && after.isWhole() && before.median > 0)
            values.emplace_back(after.median / before.median);
        else
            values.emplace_back();
    }
    return values;
}

std::vector<std::optional<double>> Growth::perThousand() const
{
    std::vector<std::optional<double>> values;
    for (size_t index = 1; index < figures.size() && index < counts.size(); ++index) {
        const Figure &before = figures[index - 1], &after = figures[index];
        const int rows = counts[index] - counts[index - 1];
        // Counts that do not rise give no slope, which also rules out a division by zero. From
        // 1,000 to 10,000 rows, medians of 12 and 105.6 give 93.6 * 1000 / 9000 = 10.4.
        if (before.isWhole() && after.isWhole() && rows > 0)
            values.emplace_back((after.median - before.median) * 1000 / rows);
        else
            values.emplace_back();
    }
    return values;
}

Figure Growth::at(int count) const
{
    const auto found = std::ranges::find(counts, count);
    const auto index = static_cast<size_t>(found - counts.begin());
    // There may be fewer figures than counts, so a count that is found can still lack a figure.
    return found == counts.end() || index >= figures.size() ? Figure{} : figures[index];
}

QString describeRatios(const Growth &growth, const QString &unit)
{
    QStringList medians, ratios;
    for (const Figure &figure : growth.figures)
        medians << (figure.isWhole() ? number(figure.median) : QStringLiteral("failed"));
    for (const std::optional<double> ratio : growth.ratios())
        ratios << (ratio ? QString::number(*ratio, 'f', 2) + " ×" : QStringLiteral("?"));
    return QString("%1 %2 (%3)").arg(medians.join(" → "), unit, ratios.join(", "));
}

QString describeSlopes(const Growth &growth)
{
    QStringList steps;
    for (const std::optional<double> slope : growth.perThousand())
        steps << (slope ? number(*slope) : QStringLiteral("failed"));
    return steps.join(" and ");
}

QString countsOf(const Growth &growth)
{
    QStringList names;
    for (const int count : growth.counts)
        names << thousands(count);
    return names.join(" / ");
}

void print(std::FILE *out, const QList<Line> &table)
{
    std::fprintf(out, "| measure | must reach | measured | |\n|---|---|---|---|\n");
    for (const Line &line : table)
        std::fprintf(out, "| %s | %s | %s | %s |\n", qPrintable(line.measure), qPrintable(line.target),
                     qPrintable(line.result), line.reached ? "pass" : "miss");
    std::fflush(out);
}

QJsonObject toJson(const Line &line)
{
    return {{"measure", line.measure},
            {"target", line.target},
            {"result", line.result},
            {"reached", line.reached},
            {"figures", line.figures}};
}

}  // namespace kivra::bench

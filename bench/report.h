#pragma once

// How the benchmark turns the raw samples of its runs into the figures of its table and judges them against their
// targets. Nothing here measures: it is all plain arithmetic on what the runs wrote, so that a test can check it.

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <cstdio>
#include <optional>
#include <vector>

namespace kivra::bench {

/// The middle value, or -1 of none.
double median(std::vector<double> values);
/// The value that this share of the values does not exceed, or -1 of none.
double percentile(std::vector<double> values, double share);
QJsonArray toArray(const std::vector<double> &values);
std::vector<double> numbers(const QJsonArray &array);

/// What the runs of one figure measured. A run that failed is negative in the samples: it counts, but not in the
/// median.
struct Figure {
    double median = -1;    ///< Of the runs that measured something; -1 when none did.
    qsizetype count = 0;   ///< The runs that measured something.
    qsizetype failed = 0;  ///< The runs that did not.

    /// Every run measured it.
    bool isWhole() const { return count > 0 && failed == 0; }
};

Figure figureOf(const std::vector<double> &samples);

/// Whether a figure meets a target that it must not exceed: every run measured it, and their median is within it.
bool reaches(const Figure &figure, double atMost);

/// "61.8 ms ×5"; "61.8 ms ×4 (1 failed)"; "failed ×5".
QString describe(const Figure &figure, const QString &unit = QStringLiteral("ms"));
/// "61.8 ms", "3.26 ms", "failed" for a negative value.
QString ms(double value);

/// One figure measured at increasing counts of rows.
struct Growth {
    std::vector<int> counts;
    std::vector<Figure> figures;

    /// From each count to the next, the later median over the earlier; nothing where either is not whole.
    std::vector<std::optional<double>> ratios() const;
    /// From each count to the next, how much the median grew for each 1,000 rows more; nothing where either is not
    /// whole.
    std::vector<std::optional<double>> perThousand() const;
    /// The figure at that count; an empty one when it was not measured.
    Figure at(int count) const;
};

/// "22.0 → 49.0 → 304 ms (2.23 ×, 6.20 ×)": the medians in order, and the ratios between them.
QString describeRatios(const Growth &growth, const QString &unit = QStringLiteral("ms"));
/// What each 1,000 rows more added, from each count to the next: "10.6 and 10.4", "10.6 and failed".
QString describeSlopes(const Growth &growth);

/// The counts as the table names them: "100 / 1,000 / 10,000".
QString countsOf(const Growth &growth);

/// One line of the table.
struct Line {
    QString name;
    QString measure;
    QString target;
    QString result;
    bool reached = false;
    QJsonObject figures;  ///< The raw samples, as bench.json keeps them.
};

/// The table in Markdown, as the README shows it.
void print(std::FILE *out, const QList<Line> &table);

/// The line as bench.json keeps it.
QJsonObject toJson(const Line &line);

}  // namespace kivra::bench

#pragma once

// The bot's sample replies: one file `mock_<name>.json` for each, an envelope of content items as the service sends
// them. A reply may list under "keywords" the words that call it up; the library ignores that key.

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace kivra::bank {

struct SampleReply {
    QString name;  ///< "greeting" for mock_greeting.json.
    QJsonObject envelope;
    QStringList keywords;
};

/// The samples are written as of Monday 20 May 2024. This moves their dates by as many days as lie between that day
/// and `today`, so that a reply's rates, bills and serials are of its own day and the days between them stay as they
/// were: "2024/05/20" with a weekday such as " (六)" after one, "05/20 10:30", a statement day "05/08", the date that
/// begins a serial (TX20240520001), an offer's last day "至 6/30", "5 月 25 日", a statement's day of the month
/// "每月 8 日", and a bill's statement month.
/// A time of today that has not yet come, such as a rate's "10:30" at nine in the morning, moves with its date to the
/// day before, as does a serial whose time (FX20240520103201) has not: nothing that a reply shows as done lies ahead
/// of `now`.
QByteArray asOfDay(QByteArray json, const QDateTime &now);
QByteArray asOfDay(QByteArray json, const QDate &today);

class SampleReplies {
public:
    /// Reads every `mock_*.json` of the folder; a file that is not a JSON object with a "content" array is skipped.
    static SampleReplies fromFolder(const QString &folder);

    /// The folder of the source tree's samples, when the program was built from one.
    static QString sourceFolder();

    void add(const SampleReply &reply);
    std::optional<SampleReply> named(const QString &name) const;
    QStringList names() const { return m_replies.keys(); }

    /// The reply whose keyword appears earliest in the text, ignoring letter case; the longest keyword wins a tie.
    std::optional<SampleReply> answering(const QString &text) const;

private:
    QMap<QString, SampleReply> m_replies;
};

}  // namespace kivra::bank

#include "bank/sample_replies.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

namespace kivra::bank {

namespace {

/// The day on which the samples are written.
QDate writtenDay()
{
    return {2024, 5, 20};
}

/// A bill's statement month is that of its statement day ("billDay"), which moves with the other dates.
QByteArray withBillMonths(const QByteArray &json, qint64 shift)
{
    QJsonDocument document = QJsonDocument::fromJson(json);
    QJsonObject envelope = document.object();
    QJsonArray items = envelope.value("content").toArray();
    bool changed = false;
    for (QJsonValueRef item : items) {
        QJsonObject bill = item.toObject();
        const QStringList day = bill.value("billDay").toString().split('/');
        if (!bill.contains("billMonth") || day.size() != 2)
            continue;
        const QDate statement = QDate(writtenDay().year(), day[0].toInt(), day[1].toInt()).addDays(shift);
        if (!statement.isValid())
            continue;
        bill.insert("billYear", QString::number(statement.year()));
        bill.insert("billMonth", QString::number(statement.month()));
        item = bill;
        changed = true;
    }
    if (!changed)
        return json;
    envelope.insert("content", items);
    return QJsonDocument(envelope).toJson(QJsonDocument::Compact);
}

}  // namespace

QByteArray asOfDay(QByteArray json, const QDate &today)
{
    return asOfDay(std::move(json), QDateTime(today, QTime(23, 59, 59)));
}

QByteArray asOfDay(QByteArray json, const QDateTime &now)
{
    const QDate today = now.date();
    const QDate written = writtenDay();
    const qint64 shift = written.daysTo(today);
    if (shift == 0 || !today.isValid())
        return json;
    if (json.contains("\"billMonth\""))
        json = withBillMonths(json, shift);
    static const QStringList weekdays{"一", "二", "三", "四", "五", "六", "日"};
    // Each form that a sample writes a day in, of the samples' year where it has none:
    static const QRegularExpression date(QStringLiteral(
        // a full date, with the weekday that may follow it;
        R"((?<full>(?<y>20\d\d)/(?<m>\d\d)/(?<d>\d\d))(?<weekday> \([一二三四五六日]\))?)"
        // the date that begins a serial, such as TX20240520001 or T-20240520-01;
        R"(|(?<=[A-Z]|[A-Z]-)(?<serial>(?<sy>20\d\d)(?<sm>\d\d)(?<sd>\d\d)))"
        // a month and day before a time, or as a whole text, such as a statement day;
        R"(|(?<=[" ])(?<short>(?<hm>\d\d)/(?<hd>\d\d))(?= \d\d:\d\d|"))"
        // the last day of an offer ("至 6/30"), and a day in words ("5 月 25 日").
        R"(|(?<=至 )(?<until>(?<um>\d{1,2})/(?<ud>\d{1,2}))(?![\d/]))"
        R"(|(?<words>(?<wm>\d{1,2}) 月 (?<wd>\d{1,2}) 日))"
        // the day of the month of a statement, such as "每月 8 日", which moves with the statement itself.
        R"(|(?<=每月 )(?<monthly>\d{1,2})(?= 日))"));
    const QString text = QString::fromUtf8(json);
    QString moved;
    qsizetype done = 0;
    for (const QRegularExpressionMatch &match : date.globalMatch(text)) {
        const auto number = [&](const char *name) { return match.captured(QLatin1String(name)).toInt(); };
        QDate day;
        QString format;
        QString name;
        if (match.hasCaptured("full")) {
            day = QDate(number("y"), number("m"), number("d"));
            format = "yyyy/MM/dd";
            name = "full";
        } else if (match.hasCaptured("serial")) {
            day = QDate(number("sy"), number("sm"), number("sd"));
            format = "yyyyMMdd";
            name = "serial";
        } else if (match.hasCaptured("short")) {
            day = QDate(written.year(), number("hm"), number("hd"));
            format = "MM/dd";
            name = "short";
        } else if (match.hasCaptured("until")) {
            day = QDate(written.year(), number("um"), number("ud"));
            format = "M/d";
            name = "until";
        } else if (match.hasCaptured("words")) {
            day = QDate(written.year(), number("wm"), number("wd"));
            format = "M 月 d 日";
            name = "words";
        } else {
            day = QDate(written.year(), written.month(), number("monthly"));
            format = "d";
            name = "monthly";
        }
        if (!day.isValid())
            continue;
        QDate shifted = day.addDays(shift);
        // A time of today that is still to come, such as a rate of 10:30 shown at nine, is of the day before.
        // A serial's time follows its date: FX20240520103201 is of 10:32:01.
        static const QRegularExpression clockTime(QStringLiteral(R"((?: \([一二三四五六日]\))? (\d\d):(\d\d))"));
        static const QRegularExpression serialTime(QStringLiteral(R"(([01]\d|2[0-3])([0-5]\d)[0-5]\d(?!\d))"));
        const QRegularExpressionMatch time = (name == "serial" ? serialTime : clockTime)
                                                 .match(text, match.capturedEnd(name), QRegularExpression::NormalMatch,
                                                        QRegularExpression::AnchorAtOffsetMatchOption);
        if (shifted == today && time.hasMatch() &&
            QTime(time.captured(1).toInt(), time.captured(2).toInt()) > now.time())
            shifted = shifted.addDays(-1);
        moved += QStringView(text).sliced(done, match.capturedStart(name) - done);
        moved += shifted.toString(format);
        done = match.capturedEnd(name);
        if (match.hasCaptured("weekday")) {
            moved += " (" + weekdays[shifted.dayOfWeek() - 1] + ")";
            done = match.capturedEnd("weekday");
        }
    }
    moved += QStringView(text).sliced(done);
    return moved.toUtf8();
}

SampleReplies SampleReplies::fromFolder(const QString &folder)
{
    SampleReplies replies;
    const QDir dir(folder);
    for (const QString &file : dir.entryList({"mock_*.json"}, QDir::Files, QDir::Name)) {
        QFile source(dir.filePath(file));
        if (!source.open(QIODevice::ReadOnly))
            continue;
        const QJsonDocument document = QJsonDocument::fromJson(source.readAll());
        if (!document.isObject() || !document.object().value("content").isArray())
            continue;
        SampleReply reply{file.sliced(5).chopped(5), document.object(), {}};
        for (const QJsonValue keyword : reply.envelope.take("keywords").toArray())
            reply.keywords << keyword.toString();
        replies.add(reply);
    }
    return replies;
}

QString SampleReplies::sourceFolder()
{
    // Found from the running program, which lies one folder below the build's folder.
    const QDir programs = QFileInfo(QFile::symLinkTarget("/proc/self/exe")).absoluteDir();
    return QDir::cleanPath(programs.filePath(QStringLiteral(KIVRA_REPLIES_FROM_PROGRAMS)));
}

void SampleReplies::add(const SampleReply &reply)
{
    m_replies.insert(reply.name, reply);
}

std::optional<SampleReply> SampleReplies::named(const QString &name) const
{
    const auto found = m_replies.find(name);
    return found == m_replies.end() ? std::nullopt : std::optional(*found);
}

std::optional<SampleReply> SampleReplies::answering(const QString &text) const
{
    std::optional<SampleReply> best;
    qsizetype bestAt = -1;
    qsizetype bestLength = 0;
    for (const SampleReply &reply : m_replies) {
        for (const QString &keyword : reply.keywords) {
            const qsizetype at = keyword.isEmpty() ? -1 : text.indexOf(keyword, 0, Qt::CaseInsensitive);
            if (at < 0)
                continue;
            if (!best || at < bestAt || (at == bestAt && keyword.size() > bestLength)) {
                best = reply;
                bestAt = at;
                bestLength = keyword.size();
            }
        }
    }
    return best;
}

}  // namespace kivra::bank

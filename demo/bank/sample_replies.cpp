#include "bank/sample_replies.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

namespace kivra::bank {

QByteArray asOfDay(QByteArray json, const QDate &today)
{
    const QDate written(2024, 5, 20);
    const qint64 shift = written.daysTo(today);
    if (shift == 0 || !today.isValid())
        return json;
    static const QStringList weekdays{"一", "二", "三", "四", "五", "六", "日"};
    // A full date, with the weekday that may follow it; or a month and day before a time, of the samples' year.
    static const QRegularExpression date(
        QStringLiteral(R"((20\d\d)/(\d\d)/(\d\d)( \([一二三四五六日]\))?|(?<![\d/])(\d\d)/(\d\d)(?= \d\d:\d\d))"));
    const QString text = QString::fromUtf8(json);
    QString moved;
    qsizetype done = 0;
    for (const QRegularExpressionMatch &match : date.globalMatch(text)) {
        const bool full = match.capturedLength(1) > 0;
        const QDate day = full ? QDate(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt())
                               : QDate(written.year(), match.captured(5).toInt(), match.captured(6).toInt());
        if (!day.isValid())
            continue;
        const QDate shifted = day.addDays(shift);
        moved += QStringView(text).sliced(done, match.capturedStart() - done);
        moved += shifted.toString(full ? "yyyy/MM/dd" : "MM/dd");
        if (match.capturedLength(4) > 0)
            moved += " (" + weekdays[shifted.dayOfWeek() - 1] + ")";
        done = match.capturedEnd();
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

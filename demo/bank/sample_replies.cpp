#include "bank/sample_replies.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace kivra::bank {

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
    return QStringLiteral(KIVRA_REPLIES_DIR);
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

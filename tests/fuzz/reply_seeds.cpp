// Prepares a fuzzing run: reply_seeds <samples> <seeds> <dictionary> [file...]
// Writes each sample reply of the folder as the poll's reply that would bring it, and a dictionary of the quoted
// words of the samples and of the files given, and of the keys that their records list: the keys and the kinds of
// record that the decoder compares text with.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

#include <cstdio>

namespace {

QString compact(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray pollReply(const QString &name, QJsonObject envelope)
{
    envelope.remove("keywords");  // The stand-in bank's, not the service's.
    const QString msgId = "seed-" + name;
    const QJsonObject message{{"action", "reply"},
                              {"msgId", msgId},
                              {"from", "bot"},
                              {"startTime", "2026-12-28 09:30:00"},
                              {"sessionId", "session-1"},
                              {"content", compact(envelope)}};
    return compact({{"key", "kivra"}, {"msg", compact(message)}, {"msgId", msgId}, {"code", 0}}).toUtf8();
}

/// A line of a dictionary: the word in JSON's quotes.
QByteArray entry(const QString &word)
{
    return R"("\")" + word.toLatin1() + R"(\"")";
}

/// Each word in quotes, and each member that a record lists as a key of its own name.
void collectWords(const QByteArray &bytes, QSet<QByteArray> &words)
{
    static const QRegularExpression quoted(R"re("([A-Za-z0-9_.:#-]{1,32})")re");
    static const QRegularExpression identifier(R"re(\b[A-Za-z_][A-Za-z0-9_]*\b)re");
    const QString text = QString::fromUtf8(bytes);
    for (const QRegularExpressionMatch &match : quoted.globalMatch(text))
        words.insert(entry(match.captured(1)));
    for (qsizetype at = text.indexOf("KIVRA_JSON("); at >= 0; at = text.indexOf("KIVRA_JSON(", at + 1)) {
        const qsizetype end = text.indexOf(")\n", at);
        for (const QRegularExpressionMatch &match : identifier.globalMatch(text.mid(at + 11, end - at - 11)))
            words.insert(entry(match.captured()));
    }
}

}  // namespace

int main(int argc, char **argv)
{
    const QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() < 4) {
        std::fprintf(stderr, "usage: reply_seeds <folder of mock_*.json> <folder for the seeds> <dictionary> "
                             "[file with more words...]\n");
        return 2;
    }
    const QDir samples(arguments[1]);
    QDir().mkpath(arguments[2]);
    const QDir seeds(arguments[2]);
    QSet<QByteArray> words;
    int written = 0;
    for (const QString &file : samples.entryList({"mock_*.json"}, QDir::Files, QDir::Name)) {
        const QByteArray sample = contentsOf(samples.filePath(file));
        collectWords(sample, words);
        QFile seed(seeds.filePath("reply_" + file));
        if (!seed.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            seed.write(pollReply(file.chopped(5), QJsonDocument::fromJson(sample).object())) < 0)
            return 1;
        ++written;
    }
    for (const QString &path : arguments.mid(4))
        collectWords(contentsOf(path), words);

    QList<QByteArray> sorted = words.values();
    std::sort(sorted.begin(), sorted.end());
    QFile dictionary(arguments[3]);
    if (!dictionary.open(QIODevice::WriteOnly | QIODevice::Truncate) || dictionary.write(sorted.join('\n') + '\n') < 0)
        return 1;
    std::printf("%d seeds in %s, %lld words in %s\n", written, qPrintable(seeds.path()), qsizetype(sorted.size()),
                qPrintable(arguments[3]));
    return written > 0 ? 0 : 1;
}

// Writes each sample reply of a folder as the poll's reply that would bring it: reply_seeds <samples> <seeds>.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace {

QString compact(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

}  // namespace

int main(int argc, char **argv)
{
    const QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: reply_seeds <folder of mock_*.json> <folder for the seeds>\n");
        return 2;
    }
    const QDir samples(arguments[1]);
    QDir().mkpath(arguments[2]);
    const QDir seeds(arguments[2]);
    int written = 0;
    for (const QString &name : samples.entryList({"mock_*.json"}, QDir::Files, QDir::Name)) {
        QFile sample(samples.filePath(name));
        if (!sample.open(QIODevice::ReadOnly))
            continue;
        QJsonObject envelope = QJsonDocument::fromJson(sample.readAll()).object();
        envelope.remove("keywords");  // The stand-in bank's, not the service's.
        const QString msgId = "seed-" + name.chopped(5);
        const QJsonObject message{{"action", "reply"},
                                  {"msgId", msgId},
                                  {"from", "bot"},
                                  {"startTime", "2026-12-28 09:30:00"},
                                  {"sessionId", "session-1"},
                                  {"content", compact(envelope)}};
        const QJsonObject reply{{"key", "kivra"}, {"msg", compact(message)}, {"msgId", msgId}, {"code", 0}};
        QFile seed(seeds.filePath("reply_" + name));
        if (!seed.open(QIODevice::WriteOnly | QIODevice::Truncate) || seed.write(compact(reply).toUtf8()) < 0)
            return 1;
        ++written;
    }
    std::printf("%d seeds in %s\n", written, qPrintable(seeds.path()));
    return written > 0 ? 0 : 1;
}

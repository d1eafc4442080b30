/*
 * Turns each call from the chat into one JSON line on standard output, through report. Nothing is
 * remembered between calls; the one stored value is the fixed answer to a transaction code.
 */
#include "host_events.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cstdio>

namespace demo {

namespace {

QJsonObject toJson(const kivra::Analytics::Data &data)
{
    QJsonObject object;
    for (auto entry = data.begin(); entry != data.end(); ++entry)
        object.insert(entry.key(), entry.value());
    return object;
}

}  // namespace

void report(const QJsonObject &event)
{
    // Compact JSON escapes line breaks inside strings, so an event stays on one line. Keys come
    // out sorted, with "data" before "event".
    std::fprintf(stdout, "host: %s\n", QJsonDocument(event).toJson(QJsonDocument::Compact).constData());
    // Output to a pipe or file is buffered in blocks; without the flush a reader would get the
    // lines late.
    std::fflush(stdout);
}

void HostEvents::checkVerifyCode(const QString &, const QString &messageID, const Answer &completionHandler)
{
    // The code itself stays out of the log, as a bank's app keeps it out of its own.
    report({{"event", "checkVerifyCode"}, {"messageID", messageID}});
    // Every code gets the same answer, given before this method returns. The report comes first,
    // so its line precedes whatever the answer sets off.
    completionHandler(m_verifyAnswer);
}

void HostEvents::goToPXW(const QString &goToPXW, const QString &reloadTWBalance, const QString &reloadFXBalance,
                         const QString &reloadCardLimit, const QString &reloadCardPayment, const QString &extraData)
{
    report({{"event", "goToPXW"},
            {"args",
             QJsonArray{goToPXW, reloadTWBalance, reloadFXBalance, reloadCardLimit, reloadCardPayment, extraData}}});
}

void HostEvents::onRequestSessionRevive()
{
    report({{"event", "onRequestSessionRevive"}});
}

void HostEvents::trackState(const QString &name, const Data &data)
{
    report({{"event", "trackState"}, {"name", name}, {"data", toJson(data)}});
}

void HostEvents::trackAction(const QString &name, const Data &data)
{
    report({{"event", "trackAction"}, {"name", name}, {"data", toJson(data)}});
}

}  // namespace demo

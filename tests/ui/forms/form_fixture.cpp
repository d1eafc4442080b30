#include "form_fixture.h"

#include "services/transfer/send_msg.h"
#include "support/paths.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace kivra::test {

DorvelContent formRecord(const QString &sample)
{
    QFile file(sourcePath("demo/replies/mock_" + sample + ".json"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << sample.toStdString();
    const QJsonArray items = QJsonDocument::fromJson(file.readAll()).object().value("content").toArray();
    for (const QJsonValue &item : items) {
        if (item.toObject().contains("widget"))
            return json::decode<DorvelContent>(item);
    }
    ADD_FAILURE() << "no form in " << sample.toStdString();
    return {};
}

QString wire(const FormAnswer &answer)
{
    TransferSendMsg::Input input;
    input.sessionId = "S1";
    input.textMessage = answer.textMessage;
    input.parameter = answer.parameter;
    input.type = answer.type;
    return QString::fromUtf8(QJsonDocument(input.convertToDictionary()).toJson(QJsonDocument::Compact));
}

}  // namespace kivra::test

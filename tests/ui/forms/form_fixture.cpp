/*
 * Turns the sample replies into form records and view types for the tests, and turns a form's
 * answer back into the JSON text that they compare. `noticeForm` and `noticeBoard` both start from
 * `formRecord` and add a fixed measured size.
 */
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
    // An unreadable file does not stop here: it yields no items, and the call ends in the second
    // failure below with an empty record.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << sample.toStdString();
    const QJsonArray items = QJsonDocument::fromJson(file.readAll()).object().value("content").toArray();
    for (const auto &item : items) {
        if (item.toObject().contains("widget"))
            return json::decode<DorvelContent>(item);
    }
    ADD_FAILURE() << "no form in " << sample.toStdString();
    return {};
}

namespace {
NoticesInput measured(const DorvelContent &record, const QString &html)
{
    return {MockWebInfo{html, QSizeF(327, 200)}, record};
}
}  // namespace

ViewType noticeForm(ViewType::Kind kind, const QString &sample)
{
    const DorvelContent record = formRecord(sample);
    return {kind, measured(record, record.annoText.value_or(QString()))};
}

ViewType noticeBoard(const QString &sample)
{
    const DorvelContent record = formRecord(sample);
    ViewType::Notices notices;
    // A sample without a notice list gives an empty board.
    for (const DorvelNoticeContent &item : record.noticeContentList.value_or(QList<DorvelNoticeContent>()))
        notices.append({item.identifierKey.value, measured(record, item.noticeContent.value_or(QString()))});
    return {ViewType::Kind::MultipleNoticeboard, notices};
}

QString wire(const FormAnswer &answer)
{
    TransferSendMsg::Input input;
    input.sessionId = "S1";
    input.textMessage = answer.textMessage;
    input.parameter = answer.parameter;
    input.type = answer.type;
    // `QJsonObject` keeps its keys sorted, so expected texts must list them in that order.
    return QString::fromUtf8(QJsonDocument(input.convertToDictionary()).toJson(QJsonDocument::Compact));
}

}  // namespace kivra::test

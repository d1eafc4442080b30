/*
 * Checks the web channel's requests and replies as plain values: the tasks, paths and base URLs
 * that requests declare, how replies decode, and how a form is encoded. Most of it calls static
 * functions, with settings and deployment values changed through the fixture beforehand. Replies
 * are nested JSON, built by two small helpers that put one serialised object as a string inside
 * the next. A reply that does not decode throws json::Error, and for some reply types it also
 * writes a line to consoleLog, so tests clear that log before they check it.
 */
#include "net/parameter_encoders.h"
#include "services/web/get_msg.h"
#include "services/web/init_bot_chat.h"
#include "services/web/kivra.h"
#include "services/web/send_msg.h"
#include "settings/settings.h"
#include "support/fixture.h"

#include <QJsonDocument>

namespace kivra::test {
namespace {

using WebChannel = Fixture;

QByteArray level(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Builds three levels: content is JSON text inside the message, and the message is JSON text
// inside the reply. The code is a QJsonValue so that a test can also pass one of the wrong type,
// such as the string "1".
QByteArray getMsgReply(const QString &content, const QJsonValue &code = 1)
{
    // The two msgId values differ, so a test can tell which level a decoded one came from.
    const QJsonObject message{{"action", "a"},    {"msgId", "inner"}, {"from", "bot"},
                              {"startTime", "t"}, {"sessionId", "s"}, {"content", content}};
    return level({{"key", "k"}, {"msg", QString(level(message))}, {"msgId", "outer"}, {"code", code}});
}

TEST_F(WebChannel, EachRequestDeclaresItsRoadAndFollowsTheSettings)
{
    storeSettings({.webApiUrl = "https://web.one", .flowApiUrl = "https://flow.one"});
    const QString before = KivraRequest::baseURL();
    storeSettings({.webApiUrl = "https://web.two", .flowApiUrl = "https://flow.two"});
    EXPECT_NE(KivraRequest::baseURL(), before);  // Not frozen at its first use.
    EXPECT_EQ(SendMsgRequest::baseURL(), KivraRequest::baseURL());

    // The token is read when path() is called and becomes the first part of the path, before
    // "/api/".
    deployment().appChannelToken = "0123456789abcdef0123.0123456789ab";
    EXPECT_EQ(KivraRequest::path(), "0123456789abcdef0123.0123456789ab/api/");
    EXPECT_EQ(InitBotChatRequest::path(), "secApp/login");
    EXPECT_EQ(GetMsgRequest::path(), "getMsg");
    EXPECT_EQ(CheckGetMsgRequest::path(), "checkGetMsg");
    EXPECT_EQ(SendMsgRequest::path(), "sendMsg");
    EXPECT_EQ(KivraLoginRequest::path(), "secLogin/loginForWeb");

    const HTTPTask init = InitBotChatRequest::task({}, InitBotChat::Input::forSession("s"));
    EXPECT_EQ(init.kind, HTTPTask::requestJSONBody);
    // The comparison also fixes the JSON types: useAccountIndex must be the number -1, while
    // traceType must be the string "0".
    EXPECT_EQ(init.bodyParameters, jsonOf(R"({"sessionId":"s","modules":"","debugFlow":"","udid":"","device":"iOS",
        "useAccountIndex":-1,"isLogin":"N","loginType":"init","traceType":"0","traceValue":"000000"})")
                                       .toObject());
    EXPECT_EQ(CheckGetMsgRequest::task(CheckGetMsg::URLInput{"s", "m"}, {}),
              (HTTPTask{HTTPTask::requestURL, jsonOf(R"({"sessionId":"s","msgId":"m"})").toObject()}));
    EXPECT_EQ(SendMsgRequest::task({}, SendMsg::Input{"s", "嗨", "", "", "{}"}).kind, HTTPTask::requestURLEncodedBody);
    const HTTPTask app = KivraRequest::task(Kivra::URLInput{"t"}, Kivra::Input{});
    EXPECT_EQ(app.kind, HTTPTask::requestURLJSONBody);
    // An Input with nothing set still sends all eight keys. QJsonObject sorts its keys, and a
    // capital comes before an underscore, hence customerData before customer_msg_id.
    EXPECT_EQ(app.bodyParameters.keys(), QStringList({"agent_comment", "channel", "customerData", "customer_msg_id",
                                                      "msg", "rank_score_agent", "session_id", "type"}));

    // Without a record the call goes out without parameters, after a line on the console.
    EXPECT_EQ(KivraLoginRequest::task({}, std::nullopt).kind, HTTPTask::request);
    EXPECT_EQ(KivraRequest::task(std::nullopt, Kivra::Input{}).kind, HTTPTask::request);
}

TEST_F(WebChannel, APolledMessageIsReadThroughAllThreeLevels)
{
    // A content of "null" is valid and decodes to the defaults: an empty list and no role.
    const GetMsg::Output empty = GetMsgResponse::parse(getMsgReply("null"));
    EXPECT_EQ(empty.msgId, "outer");
    EXPECT_EQ(empty.msg.msgId, "inner");
    EXPECT_TRUE(empty.msg.content.content.isEmpty());
    EXPECT_FALSE(empty.msg.content.role);

    const GetMsg::Output full = GetMsgResponse::parse(getMsgReply(R"({"from":"bot","content":[]})"));
    EXPECT_EQ(full.msg.content.from, "bot");
    EXPECT_FALSE(full.msg.content.showTime);

    // In turn: empty text, a capitalised NULL that is no JSON, content without its list, a code
    // given as a string, and a msg that is an object instead of a string.
    for (const QByteArray &broken :
         {getMsgReply(""), getMsgReply("NULL"), getMsgReply(R"({"from":"bot"})"), getMsgReply("null", "1"),
          QByteArray(R"({"key":"k","msg":{},"msgId":"m","code":1})")}) {
        SCOPED_TRACE(broken.toStdString());
        // Without this, the line from an earlier round would satisfy the check below.
        consoleLog.clear();
        EXPECT_THROW(GetMsgResponse::parse(broken), json::Error);
        EXPECT_THAT(consoleLog.join('\n'), HasText("Failed to decode GetMsgResponse json, error "));
    }
    // This reply is handed on as it came and need not be JSON.
    EXPECT_EQ(CheckGetMsgResponse::parse("anything"), "anything");
}

TEST_F(WebChannel, RepliesDecodeStrictly)
{
    // An unknown key is ignored, but a number in quotes is not converted.
    EXPECT_EQ(SendMsgResponse::parse(R"({"code":1,"msg":"ok","more":true})").code, 1);
    EXPECT_THROW(SendMsgResponse::parse(R"({"code":"1","msg":"ok"})"), json::Error);
    EXPECT_THAT(consoleLog.join('\n'), HasText("Failed to decode SendMsgResponse json, error "));

    // The log must start empty here, because the login and init replies below throw without
    // writing a line.
    consoleLog.clear();
    EXPECT_FALSE(KivraLoginResponse::parse("{}").code);
    EXPECT_THROW(KivraLoginResponse::parse(R"({"code":"1"})"), json::Error);
    EXPECT_THROW(InitBotChatResponse::parse(R"({"code":"1"})"), json::Error);
    EXPECT_FALSE(InitBotChatResponse::parse(R"({"code":null})").code);
    EXPECT_THAT(consoleLog, IsEmpty());

    const QJsonObject answer{
        {"channel", "app"}, {"from", "bot"}, {"role", "bot"}, {"showTime", "t"}, {"content", QJsonArray()}};
    EXPECT_EQ(KivraResponse::parse(level({{"msg", QString(level(answer))}})).channel, "app");
    // Here showTime is required, although the content of a polled message may lack it.
    QJsonObject lacking = answer;
    lacking.remove("showTime");
    EXPECT_THROW(KivraResponse::parse(level({{"msg", QString(level(lacking))}})), json::Error);
    EXPECT_THROW(KivraResponse::parse(level({{"msg", answer}})), json::Error);
    EXPECT_THAT(consoleLog.join('\n'), HasText("Failed to decode KivraResponse json, error "));
}

TEST_F(WebChannel, AFormKeepsItsPlainBoundaryUnlessAPartHoldsIt)
{
    HTTPRequest request{.url = QUrl("https://bank.example")};
    // A quote in a value stays as it is; only names are escaped.
    FormDataEncoder::encode(request, jsonOf(R"({"caseNo":"c\"1"})").toObject());
    EXPECT_EQ(request.headers.value("Content-Type"), "multipart/form-data; boundary=boundary");
    EXPECT_EQ(*request.body,
              "--boundary\r\nContent-Disposition: form-data; name=\"caseNo\"\r\n\r\nc\"1\r\n--boundary--\r\n");

    // The name holds a quote and a line break, which become %22 and %0D%0A. Left raw, they would
    // end the quoted name and the header line.
    FormDataEncoder::encode(request, jsonOf(R"({"a\"b\r\nc":"x"})").toObject());
    EXPECT_THAT(*request.body, HasText("name=\"a%22b%0D%0Ac\"\r\n"));
}

}  // namespace
}  // namespace kivra::test

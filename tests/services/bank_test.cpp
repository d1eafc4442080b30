#include "bank/stand_in_bank.h"
#include "net/router.h"
#include "services/transfer/check_get_msg.h"
#include "services/transfer/credit_limit_upload_datas.h"
#include "services/transfer/email_otp.h"
#include "services/transfer/get_document_file.h"
#include "services/transfer/get_msg.h"
#include "services/transfer/init_bot_chat.h"
#include "services/transfer/init_session.h"
#include "services/transfer/send_msg.h"
#include "services/transfer/send_rank.h"
#include "services/transfer/send_timeout.h"
#include "services/transfer/show_bank_branch_code.h"
#include "settings/settings.h"
#include "support/bank_fixture.h"

#include <QImage>
#include <QJsonDocument>
#include <QSslConfiguration>

namespace kivra::test {
namespace {

using namespace std::chrono_literals;
using bank::Fault;
using Param = SendMsgParamType;

class StandInBank : public BankFixture {
protected:
    /// Sends one request of the library through its router and waits for the completion.
    template <class Request, class Response>
    Result<typename Response::Response> call(const std::optional<typename Request::URLParameters> &query,
                                             const std::optional<typename Request::BodyParameters> &body = {})
    {
        using Output = typename Response::Response;
        Router<Request, Response> router;
        std::optional<Result<Output>> result;
        router.request(query, body, &receiver, [&](const Result<Output> &answer) { result = answer; });
        EXPECT_TRUE(waitUntil([&] { return result.has_value(); }));
        return result.value_or(NetworkError{"no completion"});
    }

    Result<TransferGetMsg::Output> poll()
    {
        return call<TransferGetMsgRequest, TransferGetMsgResponse>(TransferGetMsg::URLInput{"S1"});
    }

    Result<QString> acknowledge(const QString &msgId)
    {
        return call<TransferCheckMsgRequest, TransferCheckMsgResponse>(TransferCheckGetMsg::URLInput{"S1", msgId});
    }

    Result<TransferSendMsg::Output> send(const std::optional<QString> &text, const Param &parameter,
                                         const QString &type = "1")
    {
        return call<TransferSendMsgRequest, TransferSendMsgResponse>({}, {{"S1", text, "app", parameter, type}});
    }

    /// The texts of the message that a poll brought.
    static QStringList textsOf(const Result<TransferGetMsg::Output> &reply)
    {
        QStringList texts;
        if (reply && reply->msgModel) {
            for (const DorvelContent &item : reply->msgModel->content.content)
                texts << item.text.value_or("");
        }
        return texts;
    }

    QObject receiver;
};

TEST_F(StandInBank, ASessionBeginsWithAGreetingThatIsOfferedUntilItIsAcknowledged)
{
    const auto started = call<TransferInitSessionRequest, TransferInitSessionResponse>({}, {{.sessionId = "S1"}});
    ASSERT_TRUE(started) << started.error().description().toStdString();
    EXPECT_EQ(started->code, 0);
    EXPECT_THAT(started->autoComplete, SizeIs(6));
    const bank::BankRequest request = bank->received("/flow/initSession").front();
    EXPECT_EQ(request.header("loginToken"), "token-1");
    EXPECT_EQ(request.header("platform"), "ios");

    const auto first = poll();
    ASSERT_TRUE(first && first->msgModel);
    EXPECT_THAT(textsOf(first).front().toStdString(), testing::HasSubstr("奇芙"));
    const auto &items = first->msgModel->content.content;
    ASSERT_THAT(items, SizeIs(2));
    EXPECT_THAT(*items[1].linkList, SizeIs(4));
    EXPECT_EQ(poll()->msgId, first->msgId);

    EXPECT_EQ(*acknowledge(*first->msgId), "OK");
    EXPECT_EQ(poll()->code, TransferGetMsg::Output::nothingNew);
    EXPECT_THAT(bank->acknowledged(), ElementsAre(*first->msgId));
}

TEST_F(StandInBank, ARepeatedMessageMustBeAcknowledgedAsOftenAsItIsRepeated)
{
    bank->deliverReply("hours", {.msgId = "m1", .times = 2});
    for (int time = 0; time < 2; ++time) {
        const auto reply = poll();
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->msgId, "m1");
        acknowledge("m1");
    }
    EXPECT_EQ(poll()->code, TransferGetMsg::Output::nothingNew);
    EXPECT_THAT(bank->acknowledged(), ElementsAre("m1", "m1"));
}

TEST_F(StandInBank, TheBotAnswersTypedWordsAndChosenLinks)
{
    ASSERT_TRUE(send("請問營業時間是幾點？", Param::normal({.inputType = "1"})));
    EXPECT_EQ(bank->sentMessages().front(),
              jsonOf(R"({"sessionId":"S1","textMessage":"請問營業時間是幾點？","channel":"app","type":"1",
                         "parameter":{"inputType":"1"}})")
                  .toObject());
    const auto hours = poll();
    EXPECT_THAT(textsOf(hours).join("").toStdString(), testing::HasSubstr("9:00"));
    acknowledge(*hours->msgId);

    bank->deliverReply("greeting");
    const auto greeting = poll();
    ASSERT_TRUE(greeting && greeting->msgModel);
    acknowledge(*greeting->msgId);
    const DorvelLinkList offers = greeting->msgModel->content.content[1].linkList->at(1);
    ASSERT_TRUE(send(std::nullopt, Param::link(offers), "4"));
    EXPECT_EQ(bank->sentMessages().last().value("parameter").toObject().value("lText"), "信用卡優惠");
    const auto offer = poll();
    ASSERT_TRUE(offer && offer->msgModel);
    const DorvelContent &html = offer->msgModel->content.content.front();
    EXPECT_TRUE(html.useHtml.value_or(false));
    EXPECT_THAT(html.text.value_or(""), HasText("<a href="));
    acknowledge(*offer->msgId);

    send("asdf", Param::normal({.inputType = "1"}));
    EXPECT_THAT(textsOf(poll()).join("").toStdString(), testing::HasSubstr("常見問題"));
}

TEST_F(StandInBank, APictureIsServedByTheBankItself)
{
    bank->deliverReply("branch");
    const auto reply = poll();
    ASSERT_TRUE(reply && reply->msgModel);
    const QString address = *reply->msgModel->content.content.at(1).imageUrl;
    EXPECT_EQ(address, bank.url("/static/branch.png").toString());
}

TEST_F(StandInBank, TheFormServicesAnswerTheLibrarysRequests)
{
    using namespace TransferSendPreEmailOTP;
    const auto mailed = call<TransferSendPreEmailOTPRequest, TransferSendPreEmailOTPResponse>(
        {}, {{.custId = "A123456789", .email = "lin@example.com"}});
    ASSERT_TRUE(mailed && mailed->extend);
    const QString pac = mailed->extend->pac.value_or("");
    const QString transUUID = mailed->extend->transUUID.value_or("");
    EXPECT_THAT(pac, SizeIs(4));

    const auto check = [&](const QString &code) {
        return call<TransferSendEmailVerifyCodeRequest, TransferSendEmailVerifyCodeResponse>(
            {}, {{.custId = "A123456789", .code = code, .PAC = pac, .TransUUID = transUUID}});
    };
    const auto wrong = check("000000");
    EXPECT_EQ(wrong->code, 1);
    EXPECT_EQ(wrong->extend->otpCount, "1");
    EXPECT_EQ(check("123456")->code, 0);

    const auto branches =
        call<TransferShowBankBranchCodeRequest, TransferShowBankBranchCodeResponse>({}, {{"S1", "004"}});
    ASSERT_TRUE(branches && branches->branches());
    EXPECT_EQ(branches->branches()->front(), (TransferShowBankBranchCode::LinkListModel{"0037", "0037 營業部"}));

    const auto document =
        call<TransferGetDocumentFileRequest, TransferGetDocumentFileResponse>({}, {{"S1", "TRUST01"}});
    EXPECT_EQ(document->code, 0);
    EXPECT_THAT(document->msg.toStdString(), testing::HasSubstr("信託"));
    const auto missing = call<TransferGetDocumentFileRequest, TransferGetDocumentFileResponse>({}, {{"S1", "NONE"}});
    EXPECT_EQ(missing->code, 1);

    const auto rank = call<TransferSendRankRequest, TransferSendRankResponse>({}, {{"S1", "5", "4", "很好"}});
    EXPECT_EQ(rank->code, 0);
    const auto logged = call<TransferSendTimeoutRequest, TransferSendTimeoutResponse>(
        {}, {{"S1", {"websocketConnect", "", "", "writeTimeoutError", "0"}}});
    EXPECT_EQ(logged->code, 0);

    const auto everything =
        call<TransferInitBotChatRequest, TransferInitBotChatResponse>(TransferInitBotChat::URLInput{"S1"});
    ASSERT_TRUE(everything && everything->extend);
    EXPECT_THAT(*everything->extend->linkList, SizeIs(6));
}

TEST_F(StandInBank, AnUploadArrivesWholeWithItsNamesEscaped)
{
    const QByteArray picture("\x89PNG\r\n--boundary\r\n");
    const auto stored = call<TransferCreditLimitUploadDatasRequest, TransferCreditLimitUploadDatasResponse>(
        {}, {{"S1", "C-7", {{picture, "a.PNG"}, {"%PDF", "b\"c\r\n.pdf"}}}});
    ASSERT_TRUE(stored) << stored.error().description().toStdString();
    EXPECT_TRUE(stored->isStored());
    EXPECT_EQ(stored->extend->fileSize, picture.size() + 4);
    EXPECT_EQ(stored->extend->pathD, "/uploads/C-7");

    const QList<bank::ReceivedFile> files = bank->uploads();
    ASSERT_THAT(files, SizeIs(2));
    EXPECT_EQ(files[0].fileName, "a.PNG");
    EXPECT_EQ(files[0].contentType, "image/png");
    EXPECT_EQ(files[0].data, picture);
    EXPECT_EQ(files[1].name, "files");
    EXPECT_EQ(files[1].fileName, "b%22c%0D%0A.pdf");
    EXPECT_EQ(files[1].contentType, "application/pdf");
}

TEST_F(StandInBank, ItsFaultsReachTheCallerAsTheLibrarysErrors)
{
    const std::pair<Fault, std::optional<NetworkErrorKind>> cases[] = {
        {{.status = 500}, NetworkErrorKind::authenticationError},
        {{.status = 503}, NetworkErrorKind::badRequest},
        {{.status = 600}, NetworkErrorKind::outdated},
        {{.status = 302}, NetworkErrorKind::failed},
        {{.garbled = true}, NetworkErrorKind::parseError},
        {{.body = ""}, NetworkErrorKind::noData},
    };
    for (const auto &[fault, kind] : cases) {
        bank->failNext("/flow/getMsg", fault);
        const auto reply = poll();
        ASSERT_FALSE(reply);
        EXPECT_EQ(reply.error().errorKind, kind);
    }
    EXPECT_THAT(consoleLog, Contains(HasText("Failed to decode TransferGetMsgResponse json")));

    bank->deliverReply("hours");
    bank->failNext("/flow/getMsg", {.delay = 300ms});
    const auto slow = poll();
    EXPECT_TRUE(slow && slow->msgModel);
}

TEST_F(StandInBank, ADroppedRequestIsNeverAnsweredAndCanBeCancelled)
{
    bank->failNext("/flow/getMsg", {.drop = true});
    Router<TransferGetMsgRequest, TransferGetMsgResponse> router;
    std::optional<Result<TransferGetMsg::Output>> result;
    router.get(TransferGetMsg::URLInput{"S1"}, &receiver, [&](const auto &answer) { result = answer; });
    ASSERT_TRUE(waitUntil([&] { return bank.server().busy() == 1; }));
    EXPECT_FALSE(waitUntil([&] { return result.has_value(); }, 500ms));

    router.cancel();
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
    EXPECT_FALSE(*result);
    EXPECT_EQ(result->error().errorKind, std::nullopt);
}

}  // namespace
}  // namespace kivra::test

namespace kivra::test {
namespace {

QJsonObject jsonBody(const bank::BankReply &reply)
{
    return QJsonDocument::fromJson(reply.body).object();
}

/// The web channel's endpoints, read from the bank's side: their request types belong to the web services.
TEST(StandInBankWeb, TheWebChannelLogsInPollsWithFormsAndAnswersTheAppChannel)
{
    bank::Bank bank;
    const auto post = [&](const QByteArray &path, const QByteArray &body, const QByteArray &query = {}) {
        return bank.handle({"POST", path, query, {}, body});
    };
    EXPECT_EQ(jsonBody(post("/web/getMsg", "sessionId=W1")).value("code"), 1);
    const QJsonObject nothing =
        QJsonDocument::fromJson(jsonBody(post("/web/getMsg", "sessionId=W1")).value("msg").toString().toUtf8())
            .object();
    EXPECT_EQ(nothing.value("content"), "null");

    EXPECT_EQ(jsonBody(post("/web/secApp/login", R"({"sessionId":"W1"})")),
              jsonOf(R"({"msg":"","code":0})").toObject());
    const QJsonObject first = jsonBody(post("/web/getMsg", "sessionId=W1"));
    const QString msgId = first.value("msgId").toString();
    EXPECT_FALSE(msgId.isEmpty());
    EXPECT_EQ(post("/web/checkGetMsg", {}, "sessionId=W1&msgId=" + msgId.toUtf8()).body, "OK");
    EXPECT_EQ(bank.queued(), 0);

    EXPECT_EQ(jsonBody(post("/web/sendMsg", "sessionId=W1&textMessage=%E5%88%86%E8%A1%8C&intent=&secondBotIntent="
                                            "&parameter=%7B%7D"))
                  .value("code"),
              0);
    const QString envelope =
        QJsonDocument::fromJson(jsonBody(post("/web/getMsg", "sessionId=W1")).value("msg").toString().toUtf8())
            .object()
            .value("content")
            .toString();
    EXPECT_THAT(envelope.toStdString(), testing::HasSubstr("信義分行"));

    const auto answered = post("/flow/" + bank.appChannelPath().toUtf8(), R"({"msg":"有什麼優惠？"})", "token=t");
    const QJsonObject output = QJsonDocument::fromJson(jsonBody(answered).value("msg").toString().toUtf8()).object();
    EXPECT_EQ(output.value("channel"), "app");
    EXPECT_THAT(output.value("content").toArray(), SizeIs(1));
    EXPECT_TRUE(bank.appChannelPath().contains(QRegularExpression("^[0-9a-f]{20}\\.[0-9a-f]{12}/api/$")));

    EXPECT_TRUE(QImage::fromData(bank.handle({"GET", "/static/branch.png"}).body, "PNG").width() > 0);
    EXPECT_EQ(bank.handle({"GET", "/nowhere"}).status, 404);
}

}  // namespace
}  // namespace kivra::test

/*
 * Checks both directions of the transfer calls: what each request sends, and what is made of each
 * reply. Requests are compared as the task they build, with its kind and its parameters, so
 * nothing goes over a network here. Replies are parsed from literal JSON and, where they are
 * sound, written back and compared with what came in. Faulty input is followed through to its
 * result, which may be an empty task, a dropped message or an exception, and to the lines that it
 * leaves in the fixture's console log.
 */
#include "services/generic_content.h"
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
#include "settings/version.h"
#include "support/fixture.h"

#include <limits>

namespace kivra::test {
namespace {

using TransferService = Fixture;
using Param = SendMsgParamType;
namespace Parameters = TransferSendMsg::Parameters;

/// Checks the address, the headers and the parameters of one call, after the host has changed its settings.
template <RequestProtocol Request>
void expectCall(const QString &call, HTTPTask::Kind kind, const QByteArray &parameters,
                const std::optional<typename Request::BodyParameters> &body,
                const std::optional<typename Request::URLParameters> &query = {})
{
    SCOPED_TRACE(call.toStdString());
    // The settings are stored twice, so a request that kept the address or token of its first use
    // would fail in the second round.
    for (const QString name : {"first", "second"}) {
        storeSettings({.flowApiUrl = "https://" + name, .loginToken = name});
        EXPECT_EQ(Request::baseURL(), "https://" + name);
        EXPECT_EQ(Request::httpHeaders(),
                  HTTPHeaders({{"loginToken", name}, {"platform", "ios"}, {"version", sdkVersion()}}));
    }
    // The call is given as the method and the path in one text, such as "GET getMsg", without host
    // or leading slash.
    EXPECT_EQ(rawValue(Request::httpMethod) + ' ' + Request::path(), call);
    const HTTPTask task = Request::task(query, body);
    EXPECT_EQ(task.kind, kind);
    // Only one set of parameters is compared: those of the address when a query is given,
    // otherwise those of the body.
    EXPECT_EQ(query ? task.urlParameters : task.bodyParameters, jsonOf(parameters).toObject());
}

TEST_F(TransferService, EachCallGoesToTheCurrentAddressWithTheCurrentToken)
{
    using enum HTTPTask::Kind;
    // Fields left unset here, such as modules, are still expected as empty texts; the expected
    // JSON must list them.
    expectCall<TransferInitSessionRequest>(
        "POST initSession", requestJSONBody,
        R"({"sessionId":"s","modules":"","debugFlow":"","deeplinkData":{"ecid":"e"}})",
        {{.sessionId = "s", .deeplinkData = QMap<QString, QString>{{"ecid", "e"}}}});
    expectCall<TransferGetMsgRequest>("GET getMsg", requestURL, R"({"sessionId":"s"})", {},
                                      TransferGetMsg::URLInput{"s"});
    // The msgId is not given and still goes out, as an empty text.
    expectCall<TransferCheckMsgRequest>("GET checkGetMsg", requestURL, R"({"sessionId":"s","msgId":""})", {},
                                        TransferCheckGetMsg::URLInput{"s"});
    // The values are given by position and the type comes last, unlike in the JSON beside it.
    expectCall<TransferSendMsgRequest>(
        "POST app/sendMsg", requestJSONBody,
        R"({"sessionId":"s","textMessage":"嗨","channel":"app","type":"1","parameter":{"inputType":"1"}})",
        {{"s", "嗨", "app", Param::normal({.inputType = "1"}), "1"}});
    expectCall<TransferSendRankRequest>("POST sendRank", requestJSONBody,
                                        R"({"sessionId":"s","rankScoreBot":"4","rankScoreAgent":"5","comment":""})",
                                        {{"s", "4", "5"}});
    expectCall<TransferSendTimeoutRequest>(
        "POST sysLog/saveSysLog", requestJSONBody,
        R"({"sessionId":"s","method":"m","methodName":"","params":"","result":"","httpStatusCode":"",
            "errorMsg":"","remark":"","costTime":""})",
        {{"s", {"m"}}});
    expectCall<TransferGetDocumentFileRequest>("POST DorvelBank/getDocumentFile", requestURLEncodedBody,
                                               R"({"sessionId":"s","docCode":"d"})", {{"s", "d"}});
    // The file's bytes travel as Base64, "abc" as "YWJj", and the session goes under the key
    // param_sessionId rather than sessionId.
    expectCall<TransferCreditLimitUploadDatasRequest>(
        "POST creditLimitUploadDatas", requestFormDataBody,
        R"({"param_sessionId":"s","caseNo":"c","files":[{"data":"YWJj","name":"a.pdf"}]})",
        {{"s", "c", {{"abc", "a.pdf"}}}});
    expectCall<TransferShowBankBranchCodeRequest>("POST DorvelBank/showBankBranchCode", requestURLEncodedBody,
                                                  R"({"sessionId":"s","bankCode":"004"})", {{"s", "004"}});
    // The role is filled in without being given. Its key is "role" here but "Role" in the next
    // call, so the two cannot share one spelling.
    expectCall<TransferSendPreEmailOTPRequest>(
        "POST DorvelBank/sendPreEmailOTP", requestJSONBody,
        R"({"custId":"c","sessionId":"s","email":"","role":"kivra","OTPType":""})", {{"c", "s"}});
    expectCall<TransferSendEmailVerifyCodeRequest>(
        "POST DorvelBank/sendEmailVerifyCode", requestJSONBody,
        R"({"Role":"kivra","custId":"","sessionId":"","code":"12","PAC":"p","TransUUID":"","email":""})",
        {{.code = "12", .PAC = "p"}});
    expectCall<TransferInitBotChatRequest>("GET allAutocomplete/getAllAutoComplete", requestURL, R"({"sessionId":"s"})",
                                           {}, TransferInitBotChat::URLInput{"s"});
}

HTTPTask sendTask(const Param &parameter)
{
    // Only the parameter is set, so the rest of the body shows the defaults of the input.
    return TransferSendMsgRequest::task({}, TransferSendMsg::Input{.parameter = parameter});
}

TEST_F(TransferService, AMessageCarriesItsRecordAsTheParameter)
{
    // Serves both as the source of the link and as the expected result, so reading and writing it
    // must lose no key.
    const QByteArray link = R"({"lAction":2,"lText":"A","lParameter":{"intent":"x"}})";
    // Each case pairs a parameter with the JSON expected for it. A missing link and a record whose
    // fields are all optional both give {}, while required fields go out even when unset, as "" or
    // false. The prize draw adds its own action and intent to the two values given.
    const std::pair<Param, QByteArray> cases[] = {
        {Param::link(json::decodeBytes<DorvelLinkList>(link)), link},
        {Param::link(std::nullopt), "{}"},
        {Param::cLink(std::optional<DorvelCLink>()), "{}"},
        {Param::normal({}), "{}"},
        {Param::accountOut({}), R"({"intent":"","secondBotIntent":"","account":""})"},
        {Param::asrData({.alternatives = QList<AlternativeData>{{0.5, "a", "b"}}}),
         R"({"alternatives":[{"confidence":0.5,"content":"a","content_with_tag":"b"}]})"},
        {Param::budgetPlanConsent({.agree = false}), R"({"agree":false})"},
        {Param::oneCardCVC({.CVC = "123"}), R"({"intent":"","secondBotIntent":"","CVC":"123"})"},
        {Param::uploadMultiCredLimit({"i", "s", 3, "p"}),
         R"({"intent":"i","secondBotIntent":"s","fileSize":3,"pathD":"p"})"},
        {Param::common(Parameters::TrustAccountOpen{}), R"({"fundsSource":[],"allAgree":false})"},
        {Param::common(Parameters::PrizeDraw{.lotteryId = "l", .token = "t"}),
         R"({"action":"prizeDraw","lotteryId":"l","token":"t","intent":"doPrize"})"},
    };
    // The body has no textMessage and no type: when unset these are left out, whereas the session
    // goes as an empty text and the channel as "app".
    for (const auto &[parameter, sent] : cases)
        EXPECT_EQ(sendTask(parameter).bodyParameters,
                  QJsonObject({{"sessionId", ""}, {"channel", "app"}, {"parameter", jsonOf(sent)}}));
}

TEST_F(TransferService, ACallThatCannotBeWrittenGoesWithoutParameters)
{
    // JSON has no way to write NaN, which makes this record one that cannot be encoded.
    const AlternativeData unsure{std::numeric_limits<double>::quiet_NaN()};
    // Calls without a body are no error and log nothing. The first gives the default task, while
    // the send keeps its kind and merely lacks parameters.
    EXPECT_EQ(TransferGetDocumentFileRequest::task({}, {}), HTTPTask{});
    EXPECT_EQ(TransferSendMsgRequest::task({}, {}), HTTPTask{HTTPTask::requestJSONBody});
    EXPECT_THAT(consoleLog, IsEmpty());

    // These three do count as failures: a poll without its session, a notice board without its
    // record, and the NaN. Each gives the default task, and together they leave three lines in the
    // log. A missing link, by contrast, was sent as {} above.
    EXPECT_EQ(TransferGetMsgRequest::task({}, {}), HTTPTask{});
    EXPECT_EQ(sendTask(Param::sendNoticeBoard(std::nullopt)), HTTPTask{});
    EXPECT_EQ(sendTask(Param::asrData({.alternatives = QList{unsure}})), HTTPTask{});
    EXPECT_THAT(consoleLog, SizeIs(3));
}

TEST_F(TransferService, AnInstalmentAnswerRepeatsTheTermsOfThePlan)
{
    // Each value is the name of its own key, so two terms swapped on the way would show up as a
    // difference.
    QJsonObject terms;
    for (const char *key : {"InstallmentAmt", "amount", "CEPPPlan", "groupId", "NoninstNum", "BillCycle",
                            "StatementDate", "CheckValue", "minPayAmt", "instNum", "rateYear", "totalAmt",
                            "AutopayFlag", "BillSeqNo", "rate", "rateOrg", "GraceDate", "CustomerName", "DueDate"})
        terms.insert(key, key);
    Parameters::Installment answer;
    // The plan is read as part of a list entry and handed whole to the answer. The answer must
    // then write exactly these terms, with no key of its own beside them.
    answer.plan = json::decode<DorvelDataList>(terms).plan;
    EXPECT_EQ(json::encode(answer), terms);
}

TEST_F(TransferService, ATrustApplicationNeedsFiveAnswersAndASourceOfFunds)
{
    // Here the other source is present but empty and no source is chosen, so the form is
    // incomplete. The company is a single space, which counts as an answer in the checks below.
    Parameters::TrustAccountOpen form{
        .industry = "a", .subIndustry = "b", .position = "c", .company = " ", .yearIncome = "e", .otherValue = ""};
    EXPECT_TRUE(form.isValidationEmpty());
    // A source in the customer's own words is enough without one from the list.
    form.otherValue = "x";
    EXPECT_FALSE(form.isValidationEmpty());
    // The reverse case: with no text at all, the chosen sources are enough.
    form.otherValue.reset();
    form.fundsSource = {"10", "B", "2", "A", "+3", " 7"};
    EXPECT_FALSE(form.isValidationEmpty());
    // An empty company makes the form incomplete again, although the sources are there.
    form.company = "";
    EXPECT_TRUE(form.isValidationEmpty());

    form.sortFundsSource();
    // Numbers go by value, so "10" follows "2" and "+3" counts as three. " 7" with its leading
    // space is not ranked by its value and comes before "2"; letters come last.
    EXPECT_THAT(form.fundsSource, ElementsAre(" 7", "2", "+3", "10", "A", "B"));
}

TransferGetMsg::Output pollBringing(const QJsonValue &content)
{
    // All other fields are present and empty, so the content alone decides whether the message can
    // be read.
    const QJsonObject message{{"action", ""},    {"msgId", ""},     {"from", ""},
                              {"startTime", ""}, {"sessionId", ""}, {"content", content}};
    // The message goes into msg as a text, JSON inside JSON. The outer msgId is "m1" and the inner
    // one empty, which shows later which of them is returned.
    return TransferGetMsgResponse::parse(json::serialize(
        QJsonObject{{"key", ""}, {"msgId", "m1"}, {"msg", QString::fromUtf8(json::serialize(message))}}));
}

TEST_F(TransferService, APolledMessageIsUnwrappedFromTwoLayersOfText)
{
    // The content is itself a text holding JSON, the second layer to be unwrapped.
    const TransferGetMsg::Output reply = pollBringing(R"({"content":[{"type":1,"text":"您好"}]})");
    ASSERT_TRUE(reply.msgModel);
    const GenericContent envelope = reply.msgModel->content;
    // value(0) gives a default item when the list is empty, so a lost item fails the comparison
    // instead of reading past the end.
    EXPECT_EQ(envelope.genericContent.value(0).text, "您好");
    // The content names no role; "bot" is what a missing one becomes.
    EXPECT_EQ(envelope.genericRole, "bot");
}

TEST_F(TransferService, AFaultyMessageIsDroppedButCanStillBeAcknowledged)
{
    // An empty text, a text of null, an object without content, fb given as text, and items with
    // faulty fields. The last content would do as JSON, but it comes as an object and not wrapped
    // in a text.
    for (const QJsonValue content : QJsonArray{"", "null", "{}", R"({"content":[],"fb":"y"})",
                                               R"({"content":[{},{"type":"1"}]})", jsonOf(R"({"content":[]})")}) {
        const TransferGetMsg::Output reply = pollBringing(content);
        EXPECT_FALSE(reply.msgModel) << testing::PrintToString(content);
        // The id comes from the outer layer, which was read before the content failed, so it is
        // there even without a message.
        EXPECT_EQ(reply.msgId, "m1");
    }
}

TEST_F(TransferService, AFaultyReplyFailsAndOnlyThePollAndTheSendSaySo)
{
    EXPECT_THROW(TransferInitSessionResponse::parse(R"({"msg":"","code":0})"), json::Error);
    EXPECT_THROW(TransferGetMsgResponse::parse(R"({"msg":"","code":1})"), json::Error);
    EXPECT_THROW(TransferSendMsgResponse::parse(R"({"code":0})"), json::Error);
    // Three replies failed but only two lines are expected, in this order: the failed start of a
    // session throws without logging.
    EXPECT_THAT(consoleLog, ElementsAre(HasText("Failed to decode TransferGetMsgResponse json, error key"),
                                        HasText("Failed to decode TransferSendMsgResponse json, error msg")));
    // The reply to this check is taken as plain text; "ok" would not parse as JSON.
    EXPECT_EQ(TransferCheckMsgResponse::parse("ok"), "ok");
}

// Reads a reply and writes it back, and the two must be equal. This catches a key that is dropped,
// misspelt or added by a default, so a reply given here may hold only keys that its type knows.
template <ResponseProtocol Response>
auto readWhole(const QByteArray &reply)
{
    auto output = Response::parse(reply);
    EXPECT_EQ(json::encode(output), jsonOf(reply));
    return output;
}

TEST_F(TransferService, RepliesAreReadByTheirWireKeys)
{
    readWhole<TransferInitSessionResponse>(R"({"msg":"","code":0,"autoComplete":[{"title":"t","order":"1"}]})");
    readWhole<TransferInitBotChatResponse>(
        R"({"code":0,"msg":"","extend":{"type":4,"widget":"","lType":"","linkList":[{"lText":"a"}]}})");
    // This reply has no msg and must be written back without one.
    readWhole<TransferSendPreEmailOTPResponse>(R"({"code":0,"extend":{"PAC":"p","TransUUID":"u"}})");
    readWhole<TransferSendEmailVerifyCodeResponse>(R"({"code":1,"msg":"m","extend":{"OTPCount":"10"}})");
    // The content of a polled message is no reply of its own, so it is wrapped in JsonResponse to
    // go through the same check.
    readWhole<JsonResponse<TransferGetMsg::Content>>(
        R"({"from":"","showTime":"","content":[],"role":"","channel":"","fb":true,"fbEvents":"","chatWeb":false})");
}

TEST_F(TransferService, AnUploadIsStoredOnlyWhenTheReplySaysSoTwice)
{
    const auto isStored = [](const QByteArray &reply) {
        return readWhole<TransferCreditLimitUploadDatasResponse>(reply).isStored();
    };
    // Both signs are needed, a code of 0 and a result of "Y"; each of the next two replies spoils
    // one of them.
    EXPECT_TRUE(isStored(R"({"code":0,"extend":{"result":"Y","fileSize":3,"pathD":"p"}})"));
    EXPECT_FALSE(isStored(R"({"code":1,"extend":{"result":"Y","fileSize":3,"pathD":"p"}})"));
    EXPECT_FALSE(isStored(R"({"code":0,"extend":{"result":"N","fileSize":3,"pathD":"p"}})"));
    // A reply without extend can still be read and simply counts as not stored.
    EXPECT_FALSE(isStored(R"({"code":0})"));
}

TEST_F(TransferService, TheBranchesAreTheFirstListOfTheReply)
{
    const auto branchesIn = [](const QByteArray &dataList) {
        // The code here is 1, and the branches are read all the same.
        return readWhole<TransferShowBankBranchCodeResponse>(R"({"code":1,"msg":"","extend":{"dataList":)" + dataList +
                                                             "}}")
            .branches();
    };
    // Only the first linkList counts, the empty second one adds nothing; lAlt becomes the first
    // field of a branch and lText the second.
    EXPECT_THAT(
        branchesIn(R"({"data":{"content":[{"linkList":[{"lAlt":"01","lText":"台北"}]},{"linkList":[]}]}})").value(),
        ElementsAre(TransferShowBankBranchCode::LinkListModel{"01", "台北"}));
    // With no list in the reply the result has no value, which is different from an empty list of
    // branches.
    EXPECT_FALSE(branchesIn(R"({"data":{"content":[]}})"));
    EXPECT_FALSE(branchesIn("{}"));
}

}  // namespace
}  // namespace kivra::test

#include "form_fixture.h"
#include "ui/kit/button.h"

namespace kivra::test {
namespace {

using Kind = ViewType::Kind;
using Road = FormAnswer::Road;
using ParamKind = SendMsgParamType::Kind;

/// One way through a form, and the message that it must put on the wire.
struct Case {
    const char *name;
    Kind kind;
    QString sample;
    std::function<void(FormSheet &)> act;  ///< Real clicks and keys.
    Road road;
    ParamKind parameterKind;
    QString wire;  ///< Empty for a close that sends nothing.
};

void tapSubmit(FormSheet &f)
{
    click(f.sheet->bottomBtn());
}
void tapClose(FormSheet &f)
{
    click(f.sheet->closeBtn());
}

std::function<void(FormSheet &)> pickThenSubmit(const QString &row)
{
    return [row](FormSheet &f) {
        click(f.sheet, row);
        tapSubmit(f);
    };
}

std::function<void(FormSheet &)> typeThenSubmit(const QString &text)
{
    return [text](FormSheet &f) {
        click(f.sheet, f.sheet->controller()->chrome().title == "交易認證" ? "交易認證碼" : "請輸入Email");
        type(text);
        tapSubmit(f);
    };
}

const QList<Case> &cases()
{
    static const QList<Case> all{
        {"AccountListSubmit", Kind::AccountList, "account_list", pickThenSubmit("薪轉帳戶 0123-456-334455 NT$ 36,020"),
         Road::send, ParamKind::accountOut,
         R"j({"channel":"app","parameter":{"account":"0123-456-334455","intent":"transfer","passing":"T-20261228-01",)j"
         R"j("secondBotIntent":"chooseOutAccount"},"sessionId":"S1","textMessage":"(送出轉出帳號)","type":"1"})j"},
        {"AccountListClose", Kind::AccountList, "account_list", tapClose, Road::send, ParamKind::accountOut,
         R"j({"channel":"app","parameter":{"account":"","intent":"transfer","secondBotIntent":"cancelOutAccount"},)j"
         R"j("sessionId":"S1","textMessage":"先不轉了","type":"1"})j"},
        {"TransactionTypeSubmit", Kind::TransactionType, "transaction_type", pickThenSubmit("家用匯款"), Road::send,
         ParamKind::transactionType,
         R"j({"channel":"app","parameter":{"hasSubRemit":"N","intent":"remit","passing":"R-77","remitCode":"131",)j"
         R"j("remitName":"家用匯款","secondBotIntent":"choosePurpose"},"sessionId":"S1","textMessage":"(送出交易性質)",)j"
         R"j("type":"1"})j"},
        {"TransactionTypeClose", Kind::TransactionType, "transaction_type", tapClose, Road::send,
         ParamKind::transactionType,
         R"j({"channel":"app","parameter":{"closeKey":"purpose","intent":"remit","secondBotIntent":"cancelPurpose"},)j"
         R"j("sessionId":"S1","textMessage":"取消匯款","type":"1"})j"},
        {"SelectMyAccountSubmit", Kind::SelectMyAccount, "select_my_account",
         pickThenSubmit("數位存款帳戶 0123-456-998877"), Road::send, ParamKind::selectAccount,
         R"j({"channel":"app","parameter":{"accountName":"數位存款帳戶","accountNum":"0123-456-998877",)j"
         R"j("intent":"balance","secondBotIntent":"pickAccount"},"sessionId":"S1","textMessage":"(已選擇帳戶)",)j"
         R"j("type":"1"})j"},
        {"SelectMyAccountClose", Kind::SelectMyAccount, "select_my_account", tapClose, Road::send,
         ParamKind::selectAccount,
         R"j({"channel":"app","parameter":{"intent":"balance","secondBotIntent":"cancelPick"},"sessionId":"S1",)j"
         R"j("textMessage":"不查了","type":"1"})j"},
        {"TransactionSubmit", Kind::Transaction, "transaction", typeThenSubmit("204816"), Road::checkCode,
         ParamKind::checkCode,
         R"j({"channel":"app","parameter":{"intent":"transfer","passing":"T-20261228-01","pushOtp0018MessageId":"M1",)j"
         R"j("pushOtp0018TransId":"TX-88210","secondBotIntent":"doCheckCode","txMsgId":"TM-5521","validSuccess":"Y"},)j"
         R"j("sessionId":"S1","textMessage":"(已輸入交易認證碼)","type":"1"})j"},
        {"TransactionClose", Kind::Transaction, "transaction", tapClose, Road::send, ParamKind::checkCode,
         R"j({"channel":"app","parameter":{"intent":"transfer","pushOtp0018MessageId":"M1",)j"
         R"j("pushOtp0018TransId":"TX-88210","secondBotIntent":"closeDoCheckCode","txMsgId":"TM-5521"},)j"
         R"j("sessionId":"S1","textMessage":"取消交易認證","type":"1"})j"},
        {"ModifyEmailSubmit", Kind::ModifyEmail, "modify_email", typeThenSubmit("mei.lin@example.com.tw"), Road::send,
         ParamKind::modifyEmailAddress,
         R"j({"channel":"app","parameter":{"emailAddr":"mei.lin@example.com.tw","intent":"eBill","passing":"E-301",)j"
         R"j("secondBotIntent":"modifyEmail"},"sessionId":"S1","textMessage":"(已送出新的Email)","type":"1"})j"},
        {"ModifyEmailClose", Kind::ModifyEmail, "modify_email", tapClose, Road::send, ParamKind::modifyEmailAddress,
         R"j({"channel":"app","parameter":{"intent":"eBill","secondBotIntent":"cancelModifyEmail"},"sessionId":"S1",)j"
         R"j("textMessage":"先不修改","type":"1"})j"},
        {"BeginAgentComponentClose", Kind::BeginAgentComponent, "to_agent", tapClose, Road::close, ParamKind::normal,
         ""},
        {"OpenCardDataClose", Kind::OpenCardData, "open_card", tapClose, Road::send, ParamKind::openCardData,
         R"j({"channel":"app","parameter":{"intent":"openCard","secondBotIntent":"cancelOpenCard"},"sessionId":"S1",)j"
         R"j("textMessage":"先不開卡","type":"1"})j"},
        {"OneCardCVCClose", Kind::OneCardCVC, "card_cvc", tapClose, Road::send, ParamKind::oneCardCVC,
         R"j({"channel":"app","parameter":{"intent":"cardLimit","secondBotIntent":"cancelCardCheck"},"sessionId":"S1",)j"
         R"j("textMessage":"取消","type":"1"})j"},
        {"AgreedAccountSubmit", Kind::AgreedAccount, "agreed_account", pickThenSubmit("媽媽 0001234-5678901"),
         Road::send, ParamKind::availableBalance,
         R"j({"channel":"app","parameter":{"account":"0001234-5678901","intent":"transfer",)j"
         R"j("passing":"T-20261228-02","secondBotIntent":"choosePayee"},"sessionId":"S1",)j"
         R"j("textMessage":"(已選擇收款人)","type":"1"})j"},
        {"AgreedAccountClose", Kind::AgreedAccount, "agreed_account", tapClose, Road::send, ParamKind::availableBalance,
         R"j({"channel":"app","parameter":{"intent":"transfer","secondBotIntent":"cancelPayee"},"sessionId":"S1",)j"
         R"j("textMessage":"先不轉帳","type":"1"})j"},
        {"InstallmentSubmit", Kind::Installment, "installment", pickThenSubmit("6期 0.41% 6,134"), Road::send,
         ParamKind::installment,
         R"j({"channel":"app","parameter":{"CEPPPlan":"P06","amount":"6,134","groupId":"G1","instNum":"6",)j"
         R"j("intent":"installment","passing":"I-3","rate":"0.41%","secondBotIntent":"choosePlan",)j"
         R"j("totalAmt":"37,700"},"sessionId":"S1","textMessage":"(已選擇分期方案)","type":"1"})j"},
        {"InstallmentClose", Kind::Installment, "installment", tapClose, Road::send, ParamKind::installment,
         R"j({"channel":"app","parameter":{"intent":"installment","secondBotIntent":"cancelPlan"},"sessionId":"S1",)j"
         R"j("textMessage":"不分期了","type":"1"})j"},
    };
    return all;
}

class Answers : public FormSheet, public testing::WithParamInterface<Case> {};

TEST_P(Answers, PutTheExactMessageOnTheWire)
{
    const Case &c = GetParam();
    open(c.kind, c.sample);
    c.act(*this);
    advance(1s);
    ASSERT_EQ(answers.size(), 1);
    EXPECT_EQ(answers.first().road, c.road);
    if (!c.wire.isEmpty()) {
        EXPECT_EQ(answers.first().parameter.kind, c.parameterKind);
        EXPECT_EQ(onlyWire(), c.wire);
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, Answers, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<Case> &info) { return info.param.name; });

}  // namespace
}  // namespace kivra::test

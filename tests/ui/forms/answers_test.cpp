/*
 * Runs one table of cases through a single parameterised test: each case opens a form, acts on it
 * and states the answer that must come out. cases() holds the table, the small helpers above it
 * build the acts, and the test body compares the road, the kind of parameter and the whole message
 * text. Since the text is compared as a whole, an added, missing or renamed key fails the case. A
 * new way through a form needs only a new entry in the table.
 */
#include "form_fixture.h"
#include "ui/kit/button.h"

namespace kivra::test {
namespace {

using Kind = ViewType::Kind;
using Road = FormAnswer::Road;
using ParamKind = SendMsgParamType::Kind;

/// One way through a form, and the message that it must put on the wire.
struct Case {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters, digits and underscores only.
    const char *name;
    Kind kind;
    // Names the record to open; left unused when `form` is set, which is why some of those cases
    // leave it empty.
    QString sample;
    std::function<void(FormSheet &)> act;  ///< Real clicks and keys.
    // Compared in every case, also when nothing is sent: it tells a form that only closes from one
    // that sends a cancel message.
    Road road;
    // Compared only when `wire` has text, so the `normal` of the silent closes is a filler that no
    // check reads.
    ParamKind parameterKind;
    QString wire;                         ///< Empty for a close that sends nothing.
    // A function and not a ready value, so the input is made when its test runs and not when the
    // table is built.
    std::function<ViewType()> form = {};  ///< In place of the sample's record, for forms of another payload.
};

// Enough by itself for the notices that can be submitted as they open; the other submits fill in
// or pick something first.
void tapSubmit(FormSheet &f)
{
    click(f.sheet->bottomBtn());
}
// Not every form is left by this button: the document upload and the PDF viewer go through the
// bottom left one instead.
void tapClose(FormSheet &f)
{
    click(f.sheet->closeBtn());
}

// `row` is the whole text of the row, its columns joined by spaces, as in "6期 0.41% 2,141" for the
// plan of six instalments.
std::function<void(FormSheet &)> pickThenSubmit(const QString &row)
{
    // Captures the text by value, because the act is stored in the table and runs long after the
    // argument is gone.
    return [row](FormSheet &f) {
        click(f.sheet, row);
        tapSubmit(f);
    };
}

// Serves two forms whose fields differ, so the field is chosen when the act runs, once the sheet
// is open.
std::function<void(FormSheet &)> typeThenSubmit(const QString &text)
{
    return [text](FormSheet &f) {
        // Finds the field by the text it shows. The title 交易認證 means the code form; any other
        // title is taken for the email form, so a third form with typed input needs its own branch
        // here.
        click(f.sheet, f.sheet->controller()->chrome().title == "交易認證" ? "交易認證碼" : "請輸入Email");
        type(text);
        tapSubmit(f);
    };
}

// The messages follow a few rules. A submit takes single values out of the picked row: "6期 0.41%
// 2,141" gives instNum "6", rate "0.41%" and amount "2,141", while the plan code and the total
// come from the record. No close carries `passing`, though the transaction's close keeps its
// message and transaction ids. The account list's close still sends an empty `account`, where the
// other account pickers leave theirs out. The typed code 204816 is not in the message, which says
// validSuccess "Y" instead.
const QList<Case> &cases()
{
    // Built at the first call and shared from then on. Keys stand in sorted order in each expected
    // text, capitals first, so CEPPPlan comes before amount; a key added to a message has to be
    // put in its sorted place here, not at the end.
    static const QList<Case> all{
        {"AccountListSubmit", Kind::AccountList, "account_list", pickThenSubmit("薪轉帳戶 0123-456-334455 NT$ 36,020"),
         Road::send, ParamKind::accountOut,
         R"j({"channel":"app","parameter":{"account":"0123-456-334455","intent":"transfer","passing":"T-20240520-01",)j"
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
         R"j({"channel":"app","parameter":{"intent":"transfer","passing":"T-20240520-01","pushOtp0018MessageId":"M1",)j"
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
         R"j("passing":"T-20240520-02","secondBotIntent":"choosePayee"},"sessionId":"S1",)j"
         R"j("textMessage":"(已選擇收款人)","type":"1"})j"},
        {"AgreedAccountClose", Kind::AgreedAccount, "agreed_account", tapClose, Road::send, ParamKind::availableBalance,
         R"j({"channel":"app","parameter":{"intent":"transfer","secondBotIntent":"cancelPayee"},"sessionId":"S1",)j"
         R"j("textMessage":"先不轉帳","type":"1"})j"},
        {"InstallmentSubmit", Kind::Installment, "installment", pickThenSubmit("6期 0.41% 2,141"), Road::send,
         ParamKind::installment,
         R"j({"channel":"app","parameter":{"CEPPPlan":"P06","amount":"2,141","groupId":"G1","instNum":"6",)j"
         R"j("intent":"installment","passing":"I-3","rate":"0.41%","secondBotIntent":"choosePlan",)j"
         R"j("totalAmt":"13,161"},"sessionId":"S1","textMessage":"(已選擇分期方案)","type":"1"})j"},
        {"InstallmentClose", Kind::Installment, "installment", tapClose, Road::send, ParamKind::installment,
         R"j({"channel":"app","parameter":{"intent":"installment","secondBotIntent":"cancelPlan"},"sessionId":"S1",)j"
         R"j("textMessage":"不分期了","type":"1"})j"},
        {"AccountEnterClose", Kind::AccountEnter, "account_enter", tapClose, Road::send, ParamKind::accountEnter,
         R"j({"channel":"app","parameter":{"intent":"transfer","secondBotIntent":"cancelEnterAccount"},)j"
         R"j("sessionId":"S1","textMessage":"取消輸入銀行帳戶資料",)j"
         R"j("type":"1"})j"},
        {"EndAgentComponentClose", Kind::EndAgentComponent, "survey", tapClose, Road::survey, ParamKind::sendRank,
         R"j({"channel":"app","parameter":{"comment":"","intent":"survey","rankScoreAgent":"","rankScoreBot":""},)j"
         R"j("sessionId":"S1","textMessage":"略過評分","type":"1"})j"},
        {"SendedRankClose", Kind::SendedRank, "", tapClose, Road::close, ParamKind::normal, "",
         [] {
             // The payload is the rating itself as text, not a record, so no sample can supply it.
             return ViewType{Kind::SendedRank, QString("5")};
         }},
        {"NoticeSubmit", Kind::Notice, "notice", tapSubmit, Road::send, ParamKind::budgetPlanConsent,
         R"j({"channel":"app","parameter":{"agree":false,"intent":"budgetPlan","passing":"B-1",)j"
         R"j("secondBotIntent":"agreeNotice"},"sessionId":"S1","textMessage":"(同意預算規劃注意事項)","type":"1"})j",
         [] {
             // Starts from the sample notice and changes one flag in this copy; NoticeClose opens
             // the same sample unchanged.
             ViewType form = noticeForm(Kind::Notice, "notice");
             // Lets the form be submitted with the box unticked. The act ticks nothing, so the
             // message has to say "agree":false. std::get throws if the payload is of another
             // type, which would fail the case at once.
             std::get<NoticesInput>(form.payload).content.canDoNotAgree = true;
             return form;
         }},
        {"NoticeClose", Kind::Notice, "notice", tapClose, Road::send, ParamKind::budgetPlanConsent,
         R"j({"channel":"app","parameter":{"intent":"budgetPlan","secondBotIntent":"disagreeNotice"},)j"
         R"j("sessionId":"S1","textMessage":"暫不使用","type":"1"})j",
         [] { return noticeForm(Kind::Notice, "notice"); }},
        {"MultipleNoticeboardClose", Kind::MultipleNoticeboard, "multiple_notice", tapClose, Road::close,
         ParamKind::normal, "", [] { return noticeBoard("multiple_notice"); }},
        {"NoticeBoardSubmit", Kind::NoticeBoard, "notice_board", tapSubmit, Road::send, ParamKind::sendNoticeBoard,
         R"j({"channel":"app","parameter":{"intent":"notice","secondBotIntent":"readMaintenance"},)j"
         R"j("sessionId":"S1","textMessage":"(已閱讀系統維護公告)","type":"1"})j",
         [] { return noticeForm(Kind::NoticeBoard, "notice_board"); }},
        {"NoticeWithoutCheckboxClose", Kind::NoticeWithoutCheckbox, "notice_terms", tapClose, Road::send,
         ParamKind::sendNoticeBoard,
         R"j({"channel":"app","parameter":{"intent":"openAccount","secondBotIntent":"closeTerms"},)j"
         R"j("sessionId":"S1","textMessage":"稍後再看","type":"1"})j",
         [] { return noticeForm(Kind::NoticeWithoutCheckbox, "notice_terms"); }},
        {"ExAnnotationClose", Kind::ExAnnotation, "notice_board", tapClose, Road::close, ParamKind::normal, "",
         [] { return noticeForm(Kind::ExAnnotation, "notice_board"); }},
        {"VoiceCommandClose", Kind::VoiceCommand, "voice_command", tapClose, Road::send,
         ParamKind::sendVoiceCommandClose,
         R"j({"channel":"app","parameter":{"intent":"","secondBotIntent":"closeVoiceCommand"},"sessionId":"S1",)j"
         R"j("type":"1"})j"},
        {"ForexATMClose", Kind::ForexATM, "forex_atm", tapClose, Road::send, ParamKind::forexATM,
         R"j({"channel":"app","parameter":{"intent":"forexATM","secondBotIntent":"closeAtmList"},"sessionId":"S1",)j"
         R"j("type":"1"})j"},
        {"CreditCardBillClose", Kind::CreditCardBill, "credit_bill", tapClose, Road::close, ParamKind::normal, ""},
        {"PopularStockClose", Kind::PopularStock, "popular_stock", tapClose, Road::close, ParamKind::normal, ""},
        {"SimilarAccountClose", Kind::SimilarAccount, "", tapClose, Road::close, ParamKind::normal, "",
         [] {
             // This form opens with an empty payload, and its close must still give exactly one
             // answer.
             return ViewType{Kind::SimilarAccount, {}};
         }},
        {"EmailOTPClose", Kind::EmailOTP, "email_code", tapClose, Road::send, ParamKind::emailOTP,
         R"j({"channel":"app","parameter":{"intent":"changeLimit","secondBotIntent":"cancelEmailVerify"},)j"
         R"j("sessionId":"S1","textMessage":"取消身份驗證","type":"1"})j"},
        {"UploadMultiCredLimitClose", Kind::UploadMultiCredLimit, "upload_documents",
         [](FormSheet &f) { click(f.sheet->bottomLeftBtn()); }, Road::send, ParamKind::uploadMultiCredLimit,
         R"j({"channel":"app","parameter":{"intent":"creditLimit","secondBotIntent":"cancelUpload"},)j"
         R"j("sessionId":"S1","textMessage":"取消上傳","type":"1"})j"},
        {"TrustAccountOpenClose", Kind::TrustAccountOpen, "trust_account", tapClose, Road::send, ParamKind::common,
         R"j({"channel":"app","parameter":{"intent":"trustOpen","secondBotIntent":"cancelApplication"},)j"
         R"j("sessionId":"S1","textMessage":"先不開戶","type":"1"})j"},
        {"EmbeddedWebpageClose", Kind::EmbeddedWebpage, "embedded_page", tapClose, Road::send, ParamKind::common,
         R"j({"channel":"app","parameter":{"intent":"applyCard","secondBotIntent":"closeApplyPage"},)j"
         R"j("sessionId":"S1","textMessage":"離開申辦頁面","type":"1"})j"},
        {"SelectQXVBranchClose", Kind::SelectQXVBranch, "card_branch", tapClose, Road::send, ParamKind::common,
         R"j({"channel":"app","parameter":{"intent":"cardPickup","secondBotIntent":"cancelBranch"},)j"
         R"j("sessionId":"S1","textMessage":"之後再選","type":"1"})j"},
        {"PDFViewerBack", Kind::PDFViewer, "pdf_viewer", [](FormSheet &f) { click(f.sheet->bottomLeftBtn()); },
         Road::close, ParamKind::normal, ""},
    };
    // Returned by reference, which stays valid because the list is static.
    return all;
}

// The fixture is itself the FormSheet that the acts take, so an act works on the same sheet and
// answers that the test body reads.
class Answers : public FormSheet, public testing::WithParamInterface<Case> {};

TEST_P(Answers, PutTheExactMessageOnTheWire)
{
    const Case &c = GetParam();
    // Kept to the embedded page, so that the allowance does not spread to the other forms.
    if (c.kind == Kind::EmbeddedWebpage)
        allowWarning("No suitable graphics backend found");  // Said of the software renderer.
    // An empty std::function counts as false, so a case without `form` falls through to its
    // sample. When both are given, as in NoticeSubmit, `form` wins.
    if (c.form)
        open(c.form());
    else
        open(c.kind, c.sample);
    // Must follow open(), since the acts reach for the sheet's buttons and rows.
    c.act(*this);
    // Lets time pass before the count, so that an answer given late, or given twice, is seen as
    // well.
    advance(1s);
    // Fatal on purpose: first() below must not be called on an empty list. Two answers fail here
    // too, for a form may answer only once.
    ASSERT_EQ(answers.size(), 1);
    EXPECT_EQ(answers.first().road, c.road);
    // An empty `wire` marks a close without a message; such a case ends with the road and the
    // single answer checked.
    if (!c.wire.isEmpty()) {
        // Checked apart from the text, because two kinds could give the same text.
        // NoticeBoardSubmit, for one, must be sendNoticeBoard and not the budgetPlanConsent of
        // NoticeSubmit.
        EXPECT_EQ(answers.first().parameter.kind, c.parameterKind);
        EXPECT_EQ(onlyWire(), c.wire);
    }
}

// Makes one test for each entry, named after it, such as
// Forms/Answers.PutTheExactMessageOnTheWire/NoticeSubmit, so a failure names its case and one case
// can be run alone with a filter.
INSTANTIATE_TEST_SUITE_P(Forms, Answers, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<Case> &info) { return info.param.name; });

}  // namespace
}  // namespace kivra::test

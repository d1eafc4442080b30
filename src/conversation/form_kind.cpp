#include "conversation/form_kind.h"

#include <algorithm>

namespace kivra {
namespace {

using K = FormKind;
constexpr FormOpening measured = FormOpening::afterMeasuring;
constexpr FormOpening eachMeasured = FormOpening::afterMeasuringEach;

// A kind that nothing but its own family opens has no row.
const FormKindRow rows[] = {
    {K::AccountList, {"doAccountList"}},
    {K::AgreedAccount, {"doCommonAccountList"}},
    {K::Transaction, {"doCheckCode"}},
    {K::PopularStock,
     {"doPopularShare", "doRegularPolicy", "doRegular19Policy", "doRegular52Query", "doSelectSearchComp"}},
    {K::AccountEnter, {"doEnterAccountAndBankCode"}},
    {K::TransactionType, {"selectPurposes"}},
    {K::ModifyEmail, {"doInputEmail"}},
    {K::SelectMyAccount, {"doSelectMyAccount"}},
    {K::Notice, {"doNotice"}, measured},
    {K::MultipleNoticeboard, {"doMultipleNoticeboard"}, eachMeasured},
    {K::Installment, {"doInstallment"}},
    {K::BeginAgentComponent, {"doToAgentComponent"}},
    {K::EndAgentComponent, {"doSurvey"}},
    {K::VoiceCommand, {"doVoiceCommand"}},
    {K::NoticeBoard, {"doNoticeboard"}, measured},
    {K::ForexATM, {"doForexATM"}},
    {K::OpenCardData, {"doOpenCardData"}},
    {K::OneCardCVC, {"doOneCardCVC"}},
    {K::EmailOTP, {"doEmailVerify"}},
    {K::UploadMultiCredLimit, {"doUploadMultiCredLimit"}},
    {K::TrustAccountOpen, {"doTrustAccountOpen"}},
    {K::EmbeddedWebpage, {"doEmbeddedWebpage"}},
    {K::SelectQXVBranch, {"doSelectQXVBranch"}},
    {K::NoticeWithoutCheckbox, {"doNoticeWithoutCheckbox"}, measured},
    {K::PDFViewer, {"doPDFViewer"}},
    {.kind = K::CreditCardBill, .openedBy = FormOpener::creditBill},
    {.kind = K::ExAnnotation, .openedBy = FormOpener::tappedNotice},
};

}  // namespace

const FormKindRow *formKindOf(const QString &widget)
{
    for (const FormKindRow &row : rows) {
        for (const std::string_view text : row.widgets) {
            if (widget == QLatin1String(text.data(), static_cast<qsizetype>(text.size())))
                return &row;
        }
    }
    return nullptr;
}

const FormKindRow *formKindOf(FormOpener opener)
{
    const auto row = std::ranges::find(rows, opener, &FormKindRow::openedBy);
    return row != std::end(rows) && opener != FormOpener::widget ? row : nullptr;
}

std::string_view formKindName(FormKind kind)
{
    // No default: a kind without its name here does not build.
    switch (kind) {
    case K::AccountList:
        return "AccountList";
    case K::AgreedAccount:
        return "AgreedAccount";
    case K::Transaction:
        return "Transaction";
    case K::PopularStock:
        return "PopularStock";
    case K::AccountEnter:
        return "AccountEnter";
    case K::TransactionType:
        return "TransactionType";
    case K::CreditCardBill:
        return "CreditCardBill";
    case K::ModifyEmail:
        return "ModifyEmail";
    case K::SelectMyAccount:
        return "SelectMyAccount";
    case K::Notice:
        return "Notice";
    case K::MultipleNoticeboard:
        return "MultipleNoticeboard";
    case K::Installment:
        return "Installment";
    case K::BeginAgentComponent:
        return "BeginAgentComponent";
    case K::EndAgentComponent:
        return "EndAgentComponent";
    case K::SendedRank:
        return "SendedRank";
    case K::ExAnnotation:
        return "ExAnnotation";
    case K::VoiceCommand:
        return "VoiceCommand";
    case K::NoticeBoard:
        return "NoticeBoard";
    case K::ForexATM:
        return "ForexATM";
    case K::OpenCardData:
        return "OpenCardData";
    case K::OneCardCVC:
        return "OneCardCVC";
    case K::EmailOTP:
        return "EmailOTP";
    case K::UploadMultiCredLimit:
        return "UploadMultiCredLimit";
    case K::TrustAccountOpen:
        return "TrustAccountOpen";
    case K::EmbeddedWebpage:
        return "EmbeddedWebpage";
    case K::SelectQXVBranch:
        return "SelectQXVBranch";
    case K::NoticeWithoutCheckbox:
        return "NoticeWithoutCheckbox";
    case K::PDFViewer:
        return "PDFViewer";
    case K::SimilarAccount:
        return "SimilarAccount";
    }
    return {};
}

}  // namespace kivra

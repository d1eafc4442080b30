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

}  // namespace kivra

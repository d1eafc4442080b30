#include "ui/forms/view_type.h"

namespace kivra {

ViewType ViewType::of(FormKind form, DorvelContent content)
{
    static const QHash<FormKind, Kind> kinds{
        {FormKind::PopularStock, Kind::PopularStock},
        {FormKind::Transaction, Kind::Transaction},
        {FormKind::AccountList, Kind::AccountList},
        {FormKind::AccountEnter, Kind::AccountEnter},
        {FormKind::AgreedAccount, Kind::AgreedAccount},
        {FormKind::TransactionType, Kind::TransactionType},
        {FormKind::ModifyEmail, Kind::ModifyEmail},
        {FormKind::SelectMyAccount, Kind::SelectMyAccount},
        {FormKind::Installment, Kind::Installment},
        {FormKind::BeginAgentComponent, Kind::BeginAgentComponent},
        {FormKind::EndAgentComponent, Kind::EndAgentComponent},
        {FormKind::VoiceCommand, Kind::VoiceCommand},
        {FormKind::ForexATM, Kind::ForexATM},
        {FormKind::OpenCardData, Kind::OpenCardData},
        {FormKind::OneCardCVC, Kind::OneCardCVC},
        {FormKind::EmailOTP, Kind::EmailOTP},
        {FormKind::UploadMultiCredLimit, Kind::UploadMultiCredLimit},
        {FormKind::TrustAccountOpen, Kind::TrustAccountOpen},
        {FormKind::EmbeddedWebpage, Kind::EmbeddedWebpage},
        {FormKind::SelectQXVBranch, Kind::SelectQXVBranch},
        {FormKind::PDFViewer, Kind::PDFViewer},
        {FormKind::CreditCardBill, Kind::CreditCardBill},
    };
    return {kinds.value(form), std::move(content)};
}

const DorvelContent &ViewType::content() const
{
    static const DorvelContent none;
    if (const auto *content = std::get_if<DorvelContent>(&payload))
        return *content;
    if (const auto *notice = std::get_if<NoticesInput>(&payload))
        return notice->content;
    if (const auto *notices = std::get_if<Notices>(&payload); notices && !notices->isEmpty())
        return notices->first().second.content;
    return none;
}

QString ViewType::starRank() const
{
    const auto *rank = std::get_if<QString>(&payload);
    return rank ? *rank : QString();
}

}  // namespace kivra

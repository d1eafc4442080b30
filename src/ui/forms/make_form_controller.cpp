/*
 * Chooses the controller class for a view type with one switch on its kind, and hands the view
 * type over to the new controller. Kinds that share a class are grouped, and a kind without a case
 * gives null, which the caller has to expect.
 */
#include "ui/forms/account_entry/account_enter_form.h"
#include "ui/forms/agent/agent_form.h"
#include "ui/forms/branch/branch_form.h"
#include "ui/forms/card_entry/card_entry_form.h"
#include "ui/forms/choice_lists/choice_list_forms.h"
#include "ui/forms/consent/consent_form.h"
#include "ui/forms/email_code/email_code_form.h"
#include "ui/forms/form_controller.h"
#include "ui/forms/read_only_lists/read_only_list_form.h"
#include "ui/forms/text_entry/code_entry_form.h"
#include "ui/forms/upload/upload_form.h"

namespace kivra {

std::unique_ptr<FormController> makeFormController(ViewType viewType)
{
    using Kind = ViewType::Kind;
    // Each case returns at once, so viewType is moved at most once, and only after its kind has
    // been read.
    switch (viewType.kind) {
    case Kind::AccountList:
    case Kind::TransactionType:
    case Kind::SelectMyAccount:
    case Kind::AgreedAccount:
    case Kind::SimilarAccount:
    case Kind::Installment:
        return std::make_unique<ChoiceListForm>(std::move(viewType));
    case Kind::Transaction:
    case Kind::ModifyEmail:
        return std::make_unique<CodeEntryForm>(std::move(viewType));
    case Kind::AccountEnter:
        return std::make_unique<AccountEnterForm>(std::move(viewType));
    case Kind::BeginAgentComponent:
    case Kind::EndAgentComponent:
    case Kind::SendedRank:
        return std::make_unique<AgentForm>(std::move(viewType));
    case Kind::EmailOTP:
        return std::make_unique<EmailCodeForm>(std::move(viewType));
    case Kind::OpenCardData:
    case Kind::OneCardCVC:
        return std::make_unique<CardEntryForm>(std::move(viewType));
    // ReadOnlyListForm tests only for ForexATM and lays out anything else as a bill, so a further
    // kind added here needs a branch of its own there.
    case Kind::ForexATM:
    case Kind::CreditCardBill:
        return std::make_unique<ReadOnlyListForm>(std::move(viewType));
    case Kind::Notice:
    case Kind::MultipleNoticeboard:
    case Kind::NoticeBoard:
    case Kind::NoticeWithoutCheckbox:
    case Kind::ExAnnotation:
        return std::make_unique<ConsentForm>(std::move(viewType));
    case Kind::SelectQXVBranch:
        return std::make_unique<BranchForm>(std::move(viewType));
    case Kind::UploadMultiCredLimit:
        return std::make_unique<UploadForm>(std::move(viewType));
    // With a default, the compiler does not warn about an unlisted kind. VoiceCommand, for one,
    // ends here.
    default:
        return nullptr;
    }
}

}  // namespace kivra

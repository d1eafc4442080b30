/*
 * Finds the form for a view type through a table of families, each of which lists its kinds and
 * can make a controller for them. A request runs from formControllerFor through familyOf to the
 * family's make, and a kind that no family lists ends as a null controller.
 */
#include "ui/forms/account_entry/account_enter_form.h"
#include "ui/forms/agent/agent_form.h"
#include "ui/forms/branch/branch_form.h"
#include "ui/forms/card_entry/card_entry_form.h"
#include "ui/forms/choice_lists/choice_list_forms.h"
#include "ui/forms/consent/consent_form.h"
#include "ui/forms/document/document_forms.h"
#include "ui/forms/email_code/email_code_form.h"
#include "ui/forms/read_only_lists/read_only_list_form.h"
#include "ui/forms/read_only_lists/stock_list_form.h"
#include "ui/forms/read_only_lists/voice_command_form.h"
#include "ui/forms/text_entry/code_entry_form.h"
#include "ui/forms/trust_account/trust_account_form.h"
#include "ui/forms/upload/upload_form.h"

#include <algorithm>

namespace kivra {

// The array is static, so the returned span stays valid after the call. It holds only addresses,
// so building it reads nothing from the families themselves.
std::span<const FormFamily *const> formFamilies()
{
    // Each family names the kinds that it shows in its own folder; one family a line, so that a new one is a line.
    // clang-format off
    static const FormFamily *const families[] = {
        &choiceListsFamily,
        &textEntryFamily,
        &accountEntryFamily,
        &agentFamily,
        &emailCodeFamily,
        &cardEntryFamily,
        &readOnlyListsFamily,
        &consentFamily,
        &branchFamily,
        &uploadFamily,
        &pdfDocumentFamily,
        &embeddedPageFamily,
        &trustAccountFamily,
        &voiceCommandsFamily,
        &stockListsFamily,
    };
    // clang-format on
    return families;
}

const FormFamily *familyOf(FormKind kind)
{
    const auto shows = [kind](const FormFamily *family) {
        return std::ranges::find(family->kinds, kind) != family->kinds.end();
    };
    // The search stops at the first match, so if two families listed one kind, the earlier line in
    // the table would win.
    const auto found = std::ranges::find_if(formFamilies(), shows);
    return found != formFamilies().end() ? *found : nullptr;
}

std::unique_ptr<FormController> formControllerFor(ViewType viewType)
{
    // The kind is read here, before viewType is moved into make on the next line.
    const FormFamily *family = familyOf(viewType.kind);
    return family ? family->make(std::move(viewType)) : nullptr;
}

}  // namespace kivra

#include "ui/forms/choice_lists/choice_list_forms.h"
#include "ui/forms/form_controller.h"

namespace kivra {

std::unique_ptr<FormController> makeFormController(ViewType viewType)
{
    using Kind = ViewType::Kind;
    switch (viewType.kind) {
    case Kind::AccountList:
    case Kind::TransactionType:
    case Kind::SelectMyAccount:
        return std::make_unique<ChoiceListForm>(std::move(viewType));
    default:
        return nullptr;
    }
}

}  // namespace kivra

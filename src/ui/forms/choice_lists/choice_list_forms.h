#pragma once

#include "ui/forms/form_controller.h"

namespace kivra {

class ChoiceRow;

/// The forms that offer a list and take one choice: the account to transfer from (`AccountList`), a payee
/// (`AgreedAccount`, `SimilarAccount`), the nature of a transaction (`TransactionType`) and one of the customer's own
/// accounts (`SelectMyAccount`).
class ChoiceListForm : public FormController {
    Q_OBJECT

public:
    explicit ChoiceListForm(ViewType viewType);

    FormChrome chrome() const override;
    void buildRows(QVBoxLayout *rows, QWidget *table) override;
    std::optional<FormAnswer> submit() override;
    std::optional<FormAnswer> close(CloseButton button) override;

    /// The row chosen so far, counted among the choices.
    std::optional<int> chosen() const { return m_chosen; }

private:
    void choose(int index);

    QList<ChoiceRow *> m_rows;
    QList<DorvelAccount> m_accounts;  ///< Of the rows, for the forms that list accounts.
    std::optional<int> m_chosen;
};

/// Choice lists: the accounts to pay from or into, purposes, own accounts, instalment plans.
extern const FormFamily choiceListsFamily;

}  // namespace kivra

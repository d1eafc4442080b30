#pragma once

#include "ui/forms/form_controller.h"

#include <QUrl>

namespace kivra {

/// The forms that only show a list and are left by their close button: the places with foreign-currency ATMs
/// (`ForexATM`) and a month's credit-card bill (`CreditCardBill`).
class ReadOnlyListForm : public FormController {
    Q_OBJECT

public:
    explicit ReadOnlyListForm(ViewType viewType);

    FormChrome chrome() const override;
    void buildRows(QVBoxLayout *rows, QWidget *table) override;
    std::optional<FormAnswer> submit() override { return std::nullopt; }
    std::optional<FormAnswer> close(CloseButton button) override;

private:
    void addAtmRows(QVBoxLayout *rows);
    void addBillRows(QVBoxLayout *rows);
};

/// A map link of the bank's, as it may be opened: over http or https, its text encoded where it is not already.
std::optional<QUrl> mapAddress(const QString &link);

/// "$12,345" as "$ 12,345": a space after the first dollar sign.
QString formatBalance(QString balance);

/// Read-only lists: cash machines, a credit card bill.
extern const FormFamily readOnlyListsFamily;

}  // namespace kivra

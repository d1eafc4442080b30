#pragma once

#include "ui/forms/form_controller.h"

namespace kivra {

class TextField;

/// The card forms: the sixteen digits and expiry of a credit card (`OpenCardData`), and the expiry and the three
/// digits on the back of a card (`OneCardCVC`). What is typed stays in the fields, and leaves only in the answer.
class CardEntryForm : public FormController {
    Q_OBJECT

public:
    explicit CardEntryForm(ViewType viewType);

    FormChrome chrome() const override;
    void buildRows(QVBoxLayout *rows, QWidget *table) override;
    std::optional<FormAnswer> submit() override;
    std::optional<FormAnswer> close(CloseButton button) override;

    /// In entry order: the four number groups, month, year; or month, year, CVC.
    const QList<TextField *> &fields() const { return m_fields; }
    bool isComplete() const;

private:
    bool isCardData() const { return kind() == ViewType::Kind::OpenCardData; }
    TextField *addField(const QString &name, int length, bool isMonth);
    void edited(int index);
    bool spreadCardNumber(const QString &pasted);
    QString cardNumber() const;

    QList<TextField *> m_fields;
    QList<int> m_lengths;
};

/// Card entry: a card's number or security code, and its expiry date.
extern const FormFamily cardEntryFamily;

}  // namespace kivra

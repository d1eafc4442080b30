#pragma once

#include "ui/forms/form_controller.h"

namespace kivra {

class Button;
class DropDownFields;
class DropDownList;

/// The branch at which a card is collected (`SelectQXVBranch`): a city, then one of its areas, then a branch there.
class BranchForm : public FormController {
    Q_OBJECT

public:
    enum Field { city, area, branch };

    explicit BranchForm(ViewType viewType);

    FormChrome chrome() const override;
    void buildRows(QVBoxLayout *rows, QWidget *table) override;
    std::optional<FormAnswer> submit() override;
    std::optional<FormAnswer> close(CloseButton button) override;

    Button *field(Field which) const;
    DropDownList *list() const;
    const TransferSendMsg::Parameters::SelectQXVBranch &answer() const { return m_answer; }

private:
    struct Choice {
        QString title;
        QString value;
    };
    QList<Choice> choices(Field which) const;
    void choose(Field which, const QString &value);
    void refresh();

    TransferSendMsg::Parameters::SelectQXVBranch m_answer;
    DropDownFields *m_fields = nullptr;
};

/// The branch at which to collect a card.
extern const FormFamily branchFamily;

}  // namespace kivra

#pragma once

#include "ui/forms/form_controller.h"

namespace kivra {

class Button;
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

    Button *field(Field which) const { return m_fields[which]; }
    DropDownList *list() const { return m_list; }
    const TransferSendMsg::Parameters::SelectQXVBranch &answer() const { return m_answer; }

private:
    struct Choice {
        QString title;
        QString value;
    };
    QList<Choice> choices(Field which) const;
    void toggle(Field which);
    void choose(Field which, const QString &value);
    void closeList();
    void refresh();

    TransferSendMsg::Parameters::SelectQXVBranch m_answer;
    QVBoxLayout *m_layout = nullptr;
    QList<Button *> m_fields;
    QList<QWidget *> m_fieldRows;
    DropDownList *m_list = nullptr;
    QWidget *m_listHolder = nullptr;
    std::optional<Field> m_open;
};

}  // namespace kivra

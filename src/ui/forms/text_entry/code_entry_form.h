#pragma once

#include "ui/forms/form_controller.h"

namespace kivra {

class ImageView;
class Label;
class TextField;

/// What a one-field form shows of what was typed.
enum class CheckState { normal, error, editing };

/// The forms of one field: the six-digit transaction code (`Transaction`) and a new e-mail address (`ModifyEmail`).
/// The code lives only in the field and in the answer that goes to the host: never in a record or the log.
class CodeEntryForm : public FormController {
    Q_OBJECT

public:
    explicit CodeEntryForm(ViewType viewType);

    FormChrome chrome() const override;
    void buildRows(QVBoxLayout *rows, QWidget *table) override;
    std::optional<FormAnswer> submit() override;
    std::optional<FormAnswer> close(CloseButton button) override;

    CheckState checkState() const { return m_checkState; }
    TextField *field() const { return m_field; }

private:
    bool isTransaction() const { return kind() == ViewType::Kind::Transaction; }
    void textEdited(const QString &text);
    void editingBegan();
    void show(CheckState state);

    CheckState m_checkState = CheckState::normal;
    TextField *m_field = nullptr;
    ImageView *m_checkMark = nullptr;
    Label *m_warning = nullptr;
};

/// Text entry: a transaction code, an e-mail address.
extern const FormFamily textEntryFamily;

}  // namespace kivra

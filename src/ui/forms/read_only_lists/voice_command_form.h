#pragma once

#include "ui/forms/form_controller.h"

namespace kivra {

class Button;

/// The spoken commands that the assistant understands, in groups that fold (`VoiceCommand`). A picked command is
/// handed to the chat as if it had been picked from a menu.
class VoiceCommandForm : public FormController {
    Q_OBJECT

public:
    explicit VoiceCommandForm(ViewType viewType);

    FormChrome chrome() const override;
    void buildRows(QVBoxLayout *rows, QWidget *table) override;
    std::optional<FormAnswer> submit() override { return std::nullopt; }
    std::optional<FormAnswer> close(CloseButton button) override;

    /// Whether the group of that place is unfolded.
    bool isOpen(int group) const;

private:
    QList<MenuDataList> m_groups;  ///< In their sections' order.
};

/// The list of voice commands.
extern const FormFamily voiceCommandsFamily;

}  // namespace kivra

#pragma once

#include "ui/forms/form_controller.h"

namespace kivra {

class Button;
class TextView;

/// Hand-over to a live agent with a short description (`BeginAgentComponent`), and the survey when the agent is done:
/// stars and an optional comment (`EndAgentComponent`, and `SendedRank` with the stars alone).
class AgentForm : public FormController {
    Q_OBJECT

public:
    static constexpr int stars = 5;

    explicit AgentForm(ViewType viewType);

    FormChrome chrome() const override;
    void buildRows(QVBoxLayout *rows, QWidget *table) override;
    std::optional<FormAnswer> submit() override;
    std::optional<FormAnswer> close(CloseButton button) override;

    int rankCount() const { return m_rankCount; }
    TextView *board() const { return m_board; }

private:
    bool isHandOver() const { return kind() == ViewType::Kind::BeginAgentComponent; }
    void rate(int rank);

    int m_rankCount = stars;  ///< Set once: a new layout never undoes the customer's rating.
    int m_kivraRankCount = 0;
    QList<Button *> m_starButtons;
    TextView *m_board = nullptr;
};

/// The live agent: the question for one, and the survey after.
extern const FormFamily agentFamily;

}  // namespace kivra

#pragma once

#include "ui/transcript/base_chat_view_cell.h"

namespace kivra {

/// A bubble of plain text.
class TextMessageCell : public BaseChatViewCell {
public:
    explicit TextMessageCell(QWidget *parent = nullptr);

    Label *messageLabel() const { return m_messageLabel; }

protected:
    void configure(const MockMessage &message) override;
    void apply(const BaseMessageAttributes &attributes) override;

private:
    Label *m_messageLabel;
};

}  // namespace kivra

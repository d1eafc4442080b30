#pragma once

#include "ui/transcript/base_chat_view_cell.h"

#include <functional>

namespace kivra {

class Button;
class ContentScrollView;

/// Asks how an answer did: a prompt, then a strip of options, then the reply to the chosen one.
class FaqReplyOptionMessageCell : public BaseChatViewCell {
public:
    explicit FaqReplyOptionMessageCell(QWidget *parent = nullptr);

    /// Called with the mode that a tap asks for: the list for the prompt, the reply for an option.
    void setOnClickedFaqReplyOption(std::function<void(FaqReplyOptionType)> action) { m_onClicked = std::move(action); }

    Button *showTextButton() const { return m_showTextButton; }
    ContentScrollView *optionStrip() const { return m_optionStrip; }
    QList<Button *> optionButtons() const { return m_optionButtons; }
    Box *replyTextBgView() const { return m_replyTextBgView; }
    Label *replyTextLabel() const { return m_replyTextLabel; }

protected:
    void configure(const MockMessage &message) override;
    void apply(const BaseMessageAttributes &attributes) override;

private:
    void setOptions(const QList<DorvelLinkList> &links);
    void tapped(FaqReplyOptionType type);

    Button *m_showTextButton;
    Label *m_showTextLabel;
    ContentScrollView *m_optionStrip;
    QList<Button *> m_optionButtons;
    Box *m_replyTextBgView;
    Label *m_replyTextLabel;
    std::function<void(FaqReplyOptionType)> m_onClicked;
    FaqReplyOptionType m_type;
};

}  // namespace kivra

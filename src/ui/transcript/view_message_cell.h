#pragma once

#include "ui/transcript/base_chat_view_cell.h"

namespace kivra {

/// Hosts a view that the chat screen built for the row: a menu of links, or a countdown.
class ViewMessageCell : public BaseChatViewCell {
public:
    explicit ViewMessageCell(QWidget *parent = nullptr);

    Box *cellContentView() const { return m_cellContentView; }

    /// Gives the hosted view back to its row, so that a reused cell starts empty.
    void prepareForReuse() override;

protected:
    void configure(const MockMessage &message) override;
    void apply(const BaseMessageAttributes &attributes) override;

private:
    void releaseView();

    Box *m_cellContentView;
    std::shared_ptr<HostedView> m_hosted;
};

}  // namespace kivra

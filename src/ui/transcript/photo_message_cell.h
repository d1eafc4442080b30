#pragma once

#include "ui/transcript/base_chat_view_cell.h"

namespace kivra {

/// A picture, from the catalogue or from an address, without a bubble.
class PhotoMessageCell : public BaseChatViewCell {
public:
    explicit PhotoMessageCell(QWidget *parent = nullptr);

    ImageView *imageView() const { return m_imageView; }

protected:
    void configure(const MockMessage &message) override;
    void apply(const BaseMessageAttributes &attributes) override;

private:
    ImageView *m_imageView;
};

}  // namespace kivra

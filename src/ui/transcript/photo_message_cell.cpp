#include "ui/transcript/photo_message_cell.h"

#include "ui/kit/layout_tables.h"

#include <QtMath>

namespace kivra {

PhotoMessageCell::PhotoMessageCell(QWidget *parent)
    : BaseChatViewCell(parent), m_imageView(new ImageView(containerView()))
{
    containerView()->setHasBubble(false);
    m_imageView->setContentMode(ContentMode::scaleAspectFit);
}

void PhotoMessageCell::configure(const MockMessage &message)
{
    BaseChatViewCell::configure(message);
    // A reused cell forgets the picture of its last row first, and gives up its download.
    m_imageView->setImage({});
    const auto *photo = message.kind.as<kinds::Photo>();
    if (!photo)
        return;
    const ImageType &type = photo->item.imageType;
    const Image placeholder = Image::named("placeholder");
    switch (type.source) {
    case ImageType::gif:
    case ImageType::photo:
        m_imageView->setImage(Image::named(type.value));
        break;
    case ImageType::url:
        m_imageView->downloaded(PhotoType::url(type.value), ContentMode::scaleAspectFit, placeholder);
        break;
    case ImageType::gifUrl:
        m_imageView->downloaded(PhotoType::gifUrl(type.value), ContentMode::scaleAspectFit, placeholder);
        break;
    }
}

void PhotoMessageCell::apply(const BaseMessageAttributes &attributes)
{
    const QSizeF size = attributes.messageSize;
    const int inset = MessageLayout::avatarInset;
    m_imageView->setGeometry(inset, 0, qCeil(std::abs(size.width() - inset)), qCeil(std::abs(size.height())));
}

}  // namespace kivra

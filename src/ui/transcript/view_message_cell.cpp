#include "ui/transcript/view_message_cell.h"

#include <QWidget>

namespace kivra {

namespace {

QWidget *widgetOf(const std::shared_ptr<HostedView> &hosted)
{
    return hosted ? qobject_cast<QWidget *>(hosted->view()) : nullptr;
}

}  // namespace

ViewMessageCell::ViewMessageCell(QWidget *parent)
    : BaseChatViewCell(parent), m_cellContentView(new Box(containerView()))
{
    containerView()->setHasBubble(false);
}

void ViewMessageCell::prepareForReuse()
{
    BaseChatViewCell::prepareForReuse();
    releaseView();
}

void ViewMessageCell::releaseView()
{
    if (QWidget *view = widgetOf(std::exchange(m_hosted, nullptr)); view && view->parentWidget() == m_cellContentView) {
        view->hide();
        view->setParent(nullptr);
    }
}

void ViewMessageCell::configure(const MockMessage &message)
{
    BaseChatViewCell::configure(message);
    const auto *row = message.kind.as<kinds::View>();
    if (row && row->view == m_hosted)
        return;
    releaseView();
    if (!row)
        return;
    m_hosted = row->view;
    if (QWidget *view = widgetOf(m_hosted)) {
        const QRect frame = view->geometry();
        view->setParent(m_cellContentView);
        view->setGeometry(frame);
        view->show();
    }
    // A view of the kit casts the shadow itself, in its own size and round corners; the cell's frame may be wider
    // than it and is square.
    const std::optional<Shadow> shadow = row->isMenu ? std::nullopt : std::optional(bubbleShadow);
    auto *surface = dynamic_cast<Surface *>(widgetOf(m_hosted));
    if (surface)
        surface->setShadow(shadow);
    m_cellContentView->setShadow(surface ? std::nullopt : shadow);
}

void ViewMessageCell::apply(const BaseMessageAttributes &attributes)
{
    m_cellContentView->setGeometry(QRect(QPoint(), attributes.messageSize.toSize()));
}

}  // namespace kivra

#include "conversation/message.h"

#include "base/text.h"

namespace kivra {

MockUser MockUser::customer()
{
    return {newIdentifier(), customerName, "iconAvatar"};
}

MockUser MockUser::assistant()
{
    return {newIdentifier(), assistantName, "iconKivra"};
}

MockUser MockUser::agent()
{
    return {newIdentifier(), agentName, "group21Copy"};
}

HostedView::~HostedView()
{
    if (m_view)
        m_view->deleteLater();  // It may be inside a cell's handler just now.
}

MockMessage MockMessage::annotationThree(kinds::AnnotationThree notice, const MockUser &user, const QString &messageId,
                                         const QDateTime &date, const MockMessageSettings &settings)
{
    return {messageId, date, std::move(notice), user, settings};
}

}  // namespace kivra

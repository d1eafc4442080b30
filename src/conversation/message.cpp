#include "conversation/message.h"

#include "base/text.h"

namespace kivra {

// Every row names its sender: the role and the picture are literals that the rows share, not copies of their own.
MockUser MockUser::customer()
{
    return {newIdentifier(), QStringLiteral("new_user"), QStringLiteral("iconAvatar")};
}

MockUser MockUser::assistant()
{
    return {newIdentifier(), QStringLiteral("new_system"), QStringLiteral("iconKivra")};
}

MockUser MockUser::agent()
{
    return {newIdentifier(), QStringLiteral("agent"), QStringLiteral("group21Copy")};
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

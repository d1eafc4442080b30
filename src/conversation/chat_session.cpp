#include "conversation/chat_session.h"

#include "base/console.h"
#include "settings/settings.h"

#include <QCryptographicHash>

namespace kivra {

QString sessionIdFor(const QString &loginToken, const QString &suffix)
{
    const QByteArray digest = QCryptographicHash::hash((loginToken + suffix).toUtf8(), QCryptographicHash::Md5);
    return QString::fromLatin1(digest.toHex()).left(22);
}

QString ownerDigest(const QString &loginToken)
{
    return QString::fromLatin1(QCryptographicHash::hash(loginToken.toUtf8(), QCryptographicHash::Sha256).toHex());
}

void ChatSession::start()
{
    const SDKObjects settings;
    m_sessionId = sessionIdFor(settings.loginToken, deployment().sessionIdSuffix);
    KivraChatBotSDKSharedProperty::shared().aSessionId = m_sessionId;
    console::debug("\n - - - - - - - - - - - - - - - - - - - - - - \n");
    console::debug("PXW clearFlag ： " + settings.clearFlag);
    console::debug("\n - - - - - - - - - -  END - - - - - - - - - - \n");
}

}  // namespace kivra

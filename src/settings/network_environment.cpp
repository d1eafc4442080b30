#include "settings/network_environment.h"

#include "settings/settings.h"

#include <QRegularExpression>

namespace kivra {

QString baseURL(NetworkEnvironment channel)
{
    const SDKObjects settings;
    switch (channel) {
    case NetworkEnvironment::app:
        return settings.appApiUrl;
    case NetworkEnvironment::web:
        return settings.webApiUrl;
    case NetworkEnvironment::transfer:
        break;
    }
    return settings.flowApiUrl;
}

QString requestBaseURL(NetworkEnvironment channel)
{
    return baseURL(channel == NetworkEnvironment::app ? NetworkEnvironment::transfer : channel);
}

bool isDev()
{
    static const QRegularExpression dottedQuad(R"(\b\d{1,3}(\.\d{1,3}){3}\b)");
    const QString address = baseURL(SDKObjects().nowAPIselected);
    const QString &word = deployment().developmentDomainWord;
    return address.isEmpty() || (!word.isEmpty() && address.contains(word)) || address.contains(dottedQuad);
}

QString downloadPageAddress()
{
    const QString host = isDev() ? deployment().developmentDownloadHost : deployment().productionDownloadHost;
    return "https://" + host +
           "/dorvelbk/promo/event/ebanking/product/appdownload/index.html?action=NewKV&channel=chatbot&type=app";
}

}  // namespace kivra

#include "services/web/kivra.h"

#include "settings/settings.h"

namespace kivra {

QString KivraRequest::path()
{
    return deployment().appChannelToken + "/api/";
}

Kivra::Output KivraResponse::parse(const QByteArray &jsonData)
{
    return loggingDecodeFailure("KivraResponse", [&] {
        return json::decodeBytes<Kivra::Output>(json::decodeBytes<KivraBase>(jsonData).msg.toUtf8());
    });
}

}  // namespace kivra

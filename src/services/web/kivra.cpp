/*
 * Builds the app channel's path and decodes its replies in two steps: the envelope first, then the
 * JSON text inside its `msg`, bounded before it is decoded.
 */
#include "services/web/kivra.h"

#include "content/count_bounds.h"
#include "settings/settings.h"

namespace kivra {

QString KivraRequest::path()
{
    return deployment().appChannelToken + "/api/";
}

Kivra::Output KivraResponse::parse(const QByteArray &jsonData)
{
    return loggingDecodeFailure("KivraResponse", [&] {
        const QByteArray message = json::decodeBytes<KivraBase>(jsonData).msg.toUtf8();
        return json::decode<Kivra::Output>(boundedMessage(json::parse(message)));
    });
}

}  // namespace kivra

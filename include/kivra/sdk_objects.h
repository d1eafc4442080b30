#pragma once

#include <kivra/export.h>

#include <QString>

namespace kivra {

/// The service channels.
enum class NetworkEnvironment { app, web, transfer };

/// A snapshot of the settings that the last `activeSDK()` stored; see KivraChatBot for their meaning. What was never
/// stored reads as empty text, and changing a field changes this snapshot only.
struct KIVRA_EXPORT SDKObjects {
    SDKObjects();

    QString appApiUrl;
    QString webApiUrl;
    QString flowApiUrl;
    QString sslCertPath;
    QString voiceApiUrl;
    QString voiceCertPath;
    QString loginToken;
    QString accountNameList;
    QString customerData;
    QString clearFlag;
    QString isFirstUse;
    QString chatWebAPIURL;

    /// The channel that requests take. It is the library's own business.
    NetworkEnvironment nowAPIselected = NetworkEnvironment::transfer;
};

/// The id of the running chat session.
struct KIVRA_EXPORT KivraChatBotSDKSharedPropertyWrapper {
    /// Empty before the first session and after `closeSDK()`.
    static QString aSessionId();
    static void clear();
};

}  // namespace kivra

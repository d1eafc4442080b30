#pragma once

#include <QString>

namespace kivra {

/// What differs from one bank to the next. Fill it in once and pass it to KivraChatBot::setDeployment(). It is kept in
/// memory only, and no secret has a default.
struct Deployment {
    /// The host's bundle: the folder with the pinned certificates (`<name>.cer`, DER) and any sample replies.
    /// When empty, it is the folder of the executable.
    QString bundleDirectory;

    /// Appended to every chat session id.
    QString sessionIdSuffix;

    /// A service address that contains this word belongs to a development back end. Empty matches nothing.
    QString developmentDomainWord;

    /// The hosts that serve the app's download page.
    QString developmentDownloadHost;
    QString productionDownloadHost;

    /// What Analytics::configure() receives.
    QString developmentAnalyticsId;
    QString productionAnalyticsId;

    /// The bank's own three-digit code.
    QString ownBankCode;

    /// The key of the speech-recognition service.
    QString speechKey;

    /// The web channel's login, sent as it is when a reply asks for it: empty parts are sent empty.
    QString webLoginId;
    QString webLoginPassword;

    /// The token in the path of app-channel requests.
    QString appChannelToken;

    /// Where streamed uploads go.
    QString uploadAddress;

    /// Where a development build finds its remote list of sample replies.
    QString developerListAddress;
};

}  // namespace kivra

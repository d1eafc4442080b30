/*
 * Maps each channel to its stored base address and judges from an address whether the back end is
 * a development one. Each lookup builds a fresh SDKObjects, so a changed setting takes effect at
 * the next call. The development check reads the stored address of the selected channel, not the
 * rerouted one that requests use, and its result picks the download host.
 */
#include "settings/network_environment.h"

#include "settings/settings.h"

namespace kivra {

namespace {

bool isWordCharacter(QChar character)
{
    return character.isLetterOrNumber() || character == u'_';
}

/// Whether the text holds four runs of one to three digits joined by dots, standing as a word of their own.
bool containsDottedQuad(QStringView text)
{
    for (qsizetype start = 0; start < text.size(); ++start) {
        // A digit after a word character is no start: in "1234.1.1.1" the first run is too long
        // and its later digits are skipped, so nothing matches.
        if (!text[start].isDigit() || (start > 0 && isWordCharacter(text[start - 1])))
            continue;
        qsizetype at = start;
        bool isQuad = true;
        for (int group = 0; group < 4 && isQuad; ++group) {
            const qsizetype begin = at;
            while (at < text.size() && text[at].isDigit())
                ++at;
            isQuad = at - begin >= 1 && at - begin <= 3;
            if (isQuad && group < 3)
                isQuad = at < text.size() && text[at++] == u'.';
        }
        if (isQuad && (at == text.size() || !isWordCharacter(text[at])))
            return true;
    }
    return false;
}

}  // namespace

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
    const QString address = baseURL(SDKObjects().nowAPIselected);
    const QString &word = deployment().developmentDomainWord;
    // The word is tested for emptiness first, as every address contains the empty text.
    return address.isEmpty() || (!word.isEmpty() && address.contains(word)) || containsDottedQuad(address);
}

QString downloadPageAddress()
{
    const QString host = isDev() ? deployment().developmentDownloadHost : deployment().productionDownloadHost;
    return "https://" + host +
           "/dorvelbk/promo/event/ebanking/product/appdownload/index.html?action=NewKV&channel=chatbot&type=app";
}

}  // namespace kivra
